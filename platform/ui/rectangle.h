#pragma once

#include <array>
#include <optional>

#include "platform/world/scene_object.h"

namespace platform {

/// The area of a UI element, laid out in the rectangle of its parent; a parent without one counts
/// as a point. The object's origin is the pivot. World space is the screen, in pixels, with (0, 0)
/// at the lower left.
///
/// Template fields, with their defaults:
///
///     "anchor_min", "anchor_max"  [0.5, 0.5]  fractions of the parent; "anchor" sets both
///     "pivot"                     [0.5, 0.5]  a fraction of this rectangle
///     "position"                  [0, 0]      see `AnchoredPosition`
///     "size"                      [0, 0]      see `Size`
class Rectangle final : public Component {
 public:
  static void Describe(Type& type);

  /// The object's rectangle. An object without one is given one that fills its parent.
  static Ref<Rectangle> Of(const Ref<SceneObject>& object);

  void SetAnchors(Vector2 min, Vector2 max);

  /// How far the pivot lies from its place between the anchors.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);

  /// What is added to the span of the anchors: the whole size where they coincide.
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }

  /// In the object's own coordinates.
  Rect LocalRect() const;

  /// Bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> WorldCorners() const;

  /// The smallest upright rectangle of the screen that holds this one.
  Rect ScreenBounds() const;

  /// A point of the screen in the object's own coordinates, inside the rectangle or not. Nothing
  /// when the object is scaled to nothing or seen edge-on.
  std::optional<Vector2> ScreenToLocal(Vector2 point) const;

 private:
  void OnAttach() override;

  void SetAnchor(Vector2 anchor) { SetAnchors(anchor, anchor); }
  Transform::Anchor CurrentAnchor() const;
  Rect ParentRect() const;

  /// Pixels to a unit, when this is the rectangle of a root canvas.
  std::optional<float> ScreenScale() const;

  Vector2 anchor_min_{0.5f};
  Vector2 anchor_max_{0.5f};
  Vector2 pivot_{0.5f};
  Vector2 size_{0};
};

/// Where a pointer aims at the object: the middle of its rectangle, or else its position.
Vector2 ScreenCenter(const Ref<SceneObject>& object);

}  // namespace platform
