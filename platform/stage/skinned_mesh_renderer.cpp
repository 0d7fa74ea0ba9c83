/*
 * Registers the renderer and, on the first request, replaces its loaded materials with copies.
 */
#include "platform/stage/skinned_mesh_renderer.h"

#include "platform/world/type_registry.h"

namespace platform {

const Registration<SkinnedMeshRenderer> kSkinnedMeshRenderer("SkinnedMeshRenderer");

void SkinnedMeshRenderer::Describe(Type& type) {
  Component::Describe(type);
  type.Field("materials", &SkinnedMeshRenderer::materials_);
}

const std::vector<Ref<Material>>& SkinnedMeshRenderer::Materials() {
  // Answers the old flag while setting it, so only the first call goes on to copy.
  if (std::exchange(owns_materials_, true)) return materials_;
  for (Ref<Material>& material : materials_) {
    if (material) material = material->Copy();
  }
  return materials_;
}

}  // namespace platform
