#pragma once

#include "platform/ui/mesh.h"
#include "platform/ui/rectangle.h"

namespace platform {

/// The base of what a canvas shows.
///
/// Template fields: "color", white by default; "raycast_target".
class Graphic : public Component {
 public:
  static void Describe(Type& type);

  Ref<platform::Rectangle> Rectangle() const { return platform::Rectangle::Of(Owner()); }

  platform::Color Color() const { return color_; }
  void SetColor(platform::Color color) { color_ = color; }

  /// Multiplies the colour without changing it: how a button shows that it is held.
  void SetBrightness(float brightness) { brightness_ = brightness; }

  /// Whether the pointer hits it, anywhere in its rectangle and however transparent it is.
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool target) { raycast_target_ = target; }

  /// What it looks like now, with the object's mesh effects applied.
  Mesh BuildMesh();

 protected:
  /// Gives the object a rectangle when it has none.
  void OnCreate() override;

  virtual void FillMesh(Mesh& mesh, platform::Color color) = 0;

 private:
  platform::Color color_ = kWhite;
  float brightness_ = 1;
  bool raycast_target_ = true;
};

}  // namespace platform
