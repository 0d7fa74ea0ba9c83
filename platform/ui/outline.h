#pragma once

#include "platform/ui/mesh_effect.h"

namespace platform {

/// Draws a line around a text, which fades with it.
///
/// Template fields: "color", black by default; "width", 1 unit by default and never less than a
/// pixel on the screen.
class Outline final : public MeshEffect {
 public:
  static void Describe(Type& type);

  platform::Color Color() const { return color_; }
  void SetColor(platform::Color color) { color_ = color; }

  void ModifyMesh(Mesh& mesh) override;

 private:
  platform::Color color_ = kBlack;
  float width_ = 1;
};

}  // namespace platform
