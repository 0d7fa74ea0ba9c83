#pragma once

#include <vector>

#include "platform/stage/material.h"
#include "platform/world/component.h"

namespace platform {

/// The materials that a character's mesh is drawn with. In a template:
///
///     {"type": "SkinnedMeshRenderer", "materials": [{"asset": PATH}, ...]}
class SkinnedMeshRenderer final : public Component {
 public:
  static void Describe(Type& type);

  /// This renderer's own copies, made by the first call, so that changing one changes neither the
  /// asset nor another renderer. A material that is missing is null.
  const std::vector<Ref<Material>>& Materials();

 private:
  std::vector<Ref<Material>> materials_;
  bool owns_materials_ = false;
};

}  // namespace platform
