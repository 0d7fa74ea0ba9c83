#pragma once

#include <mutex>

#include "client/core/host_component.h"

namespace QVLib {

/// The base of a singleton `T` that must be a component. Once any `T` has been destroyed, there is
/// no instance for the rest of the process.
template <class T>
class QVMonoSingleton : public platform::Component {
 public:
  /// Found in the scene or created, on first use. Main thread only.
  static platform::Ref<T> Instance() {
    if (isDestory) return nullptr;
    if (!_instance) {
      const std::lock_guard lock(_lock);
      _instance = FindOrCreateHost<T>();
    }
    return _instance;
  }

 protected:
  virtual void OnInit() {}
  virtual void OnDestroyBefore() {}

 private:
  void OnCreate() final { OnInit(); }

  void OnDestroy() final {
    OnDestroyBefore();
    if (_instance) _instance->Destroy();
    isDestory = true;
    _instance = nullptr;
  }

  static inline platform::Ref<T> _instance;
  // Recursive, because `OnInit` runs while the instance is being created and may ask for it.
  static inline std::recursive_mutex _lock;
  static inline bool isDestory = false;
};

}  // namespace QVLib
