#pragma once

#include "platform/world/component.h"

namespace ZR {

/// The component that hosts the routines of `CoroutineManager`.
class CoroutineBehaviour final : public platform::Component {
 public:
  /// Found or created on first use, and again after it was destroyed.
  static platform::Ref<CoroutineBehaviour> Instance();

 private:
  static platform::Ref<CoroutineBehaviour> _instance;
};

}  // namespace ZR
