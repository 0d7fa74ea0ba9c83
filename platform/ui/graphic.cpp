/*
 * Builds a graphic's mesh in its object's units: the derived class lays the quads through
 * `FillMesh`, then the live mesh effects rework them in turn.
 */
#include "platform/ui/graphic.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "platform/device/console.h"
#include "platform/ui/mesh_effect.h"
#include "platform/world/type_registry.h"

namespace platform {

void Graphic::Describe(Type& type) {
  Component::Describe(type);
  type.Field("color", &Graphic::color_).Field("raycast_target", &Graphic::raycast_target_);
}

Mesh Graphic::BuildMesh() {
  const float scale = glm::length(Vector2(Owner()->Transform()->LocalToWorld()[1]));
  // Zero, infinite and NaN scales end here, so effects can divide by `mesh.scale`.
  if (!std::isnormal(scale)) return {};
  Mesh mesh{.scale = scale};
  FillMesh(mesh,
           {color_.r * brightness_, color_.g * brightness_, color_.b * brightness_, color_.a});
  // Iterates over a copy, since an effect may change the component list.
  for (const auto& component : std::vector(Owner()->Components())) {
    const auto effect = component.As<MeshEffect>();
    if (effect && effect->IsLive()) RunGuarded([&] { effect->ModifyMesh(mesh); });
  }
  return mesh;
}

void Graphic::OnCreate() { Rectangle(); }

}  // namespace platform
