#pragma once

#include <vector>

#include "platform/content/assets.h"

namespace platform {

/// The shaders to be prepared ahead of their first use. As an asset:
///
///     {"type": "ShaderVariantCollection", "shaders": [{"asset": PATH}, ...]}
class ShaderVariantCollection final : public Object {
 public:
  static void Describe(Type& type);

  const std::vector<Ref<Shader>>& Shaders() const { return shaders_; }

  /// Nothing here compiles shaders, so the request is only recorded.
  void WarmUp() { warmed_up_ = true; }
  bool IsWarmedUp() const { return warmed_up_; }

 private:
  std::vector<Ref<Shader>> shaders_;
  bool warmed_up_ = false;
};

}  // namespace platform
