#pragma once

#include "platform/world/component.h"

namespace ZR {

/// The component that hosts the loader routine of `ResourceManager`.
class ResourceLoad final : public platform::Component {
 public:
  /// Found or created on first use, and again after it was destroyed.
  static platform::Ref<ResourceLoad> Instance();

 private:
  static platform::Ref<ResourceLoad> _instance;
};

}  // namespace ZR
