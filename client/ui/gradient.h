#pragma once

#include "platform/ui/color_gradient.h"
#include "platform/ui/mesh_effect.h"

namespace QVLib::UI {

/// Colours a graphic from one edge of its whole mesh to the other: left to right, or bottom to top.
///
/// Template fields: "_gradientType", "_blendMode", "_offset" and "_effectGradient".
class Gradient final : public platform::MeshEffect {
 public:
  enum class Type { Horizontal, Vertical };
  enum class Blend { Override, Add, Multiply };

  static void Describe(platform::Type& type);

  Type GradientType() const { return _gradientType; }
  void SetGradientType(Type type) { _gradientType = type; }

  Blend BlendMode() const { return _blendMode; }
  void SetBlendMode(Blend mode) { _blendMode = mode; }

  /// Taken off each vertex's place, which runs from 0 to 1.
  float Offset() const { return _offset; }
  void SetOffset(float offset) { _offset = offset; }

  const platform::ColorGradient& EffectGradient() const { return _effectGradient; }
  void SetEffectGradient(platform::ColorGradient gradient) {
    _effectGradient = std::move(gradient);
  }

  /// A mesh without extent on the axis takes the gradient's start.
  void ModifyMesh(platform::Mesh& mesh) override;

 private:
  platform::Color BlendColor(platform::Color a, platform::Color b) const;

  Type _gradientType = Type::Horizontal;
  Blend _blendMode = Blend::Multiply;
  float _offset = 0;
  platform::ColorGradient _effectGradient{
      .color_keys = {{platform::kBlack, 0}, {platform::kWhite, 1}}};
};

}  // namespace QVLib::UI
