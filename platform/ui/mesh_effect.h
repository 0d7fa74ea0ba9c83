#pragma once

#include "platform/ui/mesh.h"
#include "platform/world/component.h"

namespace platform {

/// The base of components that change the mesh of the graphic on their object. The live ones act in
/// the order they were added, every time the mesh is built, so a changed setting shows by itself.
class MeshEffect : public Component {
 public:
  virtual void ModifyMesh(Mesh& mesh) = 0;
};

}  // namespace platform
