#pragma once

#include <atomic>
#include <mutex>

namespace QVLib {

/// The base of a manager `T`, which is made on first use and never freed.
template <class T>
class QVSingleton {
 public:
  QVSingleton(const QVSingleton&) = delete;
  QVSingleton& operator=(const QVSingleton&) = delete;

  /// From any thread. When the constructor throws, the next call tries again.
  static T& Instance() {
    const std::lock_guard lock(_lock);
    if (!_instance) _instance = new T();
    return *_instance;
  }

 protected:
  QVSingleton() = default;
  ~QVSingleton() = default;

 private:
  static inline T* _instance = nullptr;
  static inline std::mutex _lock;
};

/// A singleton that is started and stopped, any number of times.
template <class T>
class QVSingletonCreator : public QVSingleton<T> {
 public:
  virtual ~QVSingletonCreator() = default;

  void Init() {
    onInit();
    _isInited = true;
  }

  void Uninit() {
    onUninit();
    _isInited = false;
  }

 protected:
  /// From any thread.
  bool IsInited() const { return _isInited; }

  virtual void onInit() {}
  virtual void onUninit() {}

 private:
  std::atomic<bool> _isInited = false;
};

}  // namespace QVLib
