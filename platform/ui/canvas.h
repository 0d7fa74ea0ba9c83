#pragma once

#include <string>
#include <vector>

#include "platform/content/assets.h"
#include "platform/world/scene_object.h"

namespace platform {

/// Shows the graphics on and below its object, parents under children and earlier children under
/// later ones; disabling it hides them. A root canvas, one inside no other, covers the screen.
/// Canvases are stacked by sorting layer, then by sorting order, then as they stand in the scene.
///
/// Template fields, with their defaults:
///
///     "reference_size"    [0, 0]     see `ScreenScale`
///     "override_sorting"  false
///     "sorting_layer"     "Default"
///     "sorting_order"     0
///     "fallback_fonts"    []         tried in turn for what the font of a text below lacks
class Canvas final : public Component {
 public:
  static void Describe(Type& type);

  /// The nearest canvas on or above the object; null when there is none.
  static Ref<Canvas> Around(const Ref<SceneObject>& object);

  /// Null for a root canvas.
  Ref<Canvas> Enclosing() const;

  /// The pixels to a unit of a root canvas: the most at which the reference size fits the screen. A
  /// side of 0 need not fit, and with both 0 a unit is a pixel.
  float ScreenScale() const;

  /// Without it a nested canvas is stacked as part of the enclosing one.
  bool OverrideSorting() const { return override_sorting_; }
  void SetOverrideSorting(bool override_sorting) { override_sorting_ = override_sorting; }

  /// "Default" or, above it, "UI"; any other name throws `std::invalid_argument`.
  std::string SortingLayer() const;
  void SetSortingLayer(const std::string& name);
  /// Higher for a layer further in front.
  int SortingLayerRank() const { return sorting_layer_; }

  int SortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  const std::vector<Ref<Font>>& FallbackFonts() const { return fallback_fonts_; }

 private:
  void OnCreate() override;

  Vector2 reference_size_{0};
  bool override_sorting_ = false;
  int sorting_layer_ = 0;
  int sorting_order_ = 0;
  std::vector<Ref<Font>> fallback_fonts_;
};

/// Lets the pointer hit the graphics of the canvas on the same object; a nested canvas needs its
/// own. No template fields.
class Raycaster final : public Component {};

}  // namespace platform
