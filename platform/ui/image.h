#pragma once

#include "platform/stage/material.h"
#include "platform/ui/graphic.h"

namespace platform {

/// A sprite stretched over its rectangle, or without one a plain colour.
///
/// Template fields, beside those of `Graphic`, with their defaults:
///
///     "sprite"        none
///     "border"        [0, 0, 0, 0]  the sprite's pixels at its left, bottom, right and top that
///                                   keep their size while the middle stretches
///     "border_scale"  1             units to such a pixel: 0.5 for a sprite drawn at double size
///     "fill_amount"   1
///     "material"      none          see `Spotlight`
class Image : public Graphic {
 public:
  static void Describe(Type& type);

  const Ref<platform::Sprite>& Sprite() const { return sprite_; }
  void SetSprite(Ref<platform::Sprite> sprite) { sprite_ = std::move(sprite); }

  /// The share of the width that is shown, from the left; kept within 0 to 1. A sprite with a
  /// border is narrowed, so that a bar keeps both its ends; any other is cut off.
  float FillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount) { fill_amount_ = amount > 0 ? std::min(amount, 1.f) : 0; }

  /// The asset itself, shared with whatever else uses it.
  const Ref<platform::Material>& Material() const { return material_; }
  void SetMaterial(Ref<platform::Material> material) { material_ = std::move(material); }

 protected:
  void FillMesh(Mesh& mesh, platform::Color color) override;

 private:
  void AddSlices(Mesh& mesh, Rect area, platform::Color color) const;

  Ref<platform::Sprite> sprite_;
  Vector4 border_{0};
  float border_scale_ = 1;
  float fill_amount_ = 1;
  Ref<platform::Material> material_;
};

}  // namespace platform
