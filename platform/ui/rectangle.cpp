/*
 * Computes UI layout on demand, without caching. A rectangle's size comes from its parent's by
 * recursion up the tree, which ends at a root canvas, sized by the screen, or at a parent without
 * a rectangle. The transform asks `CurrentAnchor` for the origin, and the world matrix then maps
 * the local area to screen pixels and back.
 */
#include "platform/ui/rectangle.h"

#include <glm/matrix.hpp>

#include <cmath>

#include "platform/device/device.h"
#include "platform/ui/canvas.h"
#include "platform/world/type_registry.h"

namespace platform {

const Registration<Rectangle> kRectangle("Rectangle");

void Rectangle::Describe(Type& type) {
  Component::Describe(type);
  type.Field("anchor", &Rectangle::SetAnchor)
      .Field("anchor_min", &Rectangle::anchor_min_)
      .Field("anchor_max", &Rectangle::anchor_max_)
      .Field("pivot", &Rectangle::pivot_)
      .Field("position", &Rectangle::SetAnchoredPosition)
      .Field("size", &Rectangle::size_);
}

Ref<Rectangle> Rectangle::Of(const Ref<SceneObject>& object) {
  if (auto own = object->GetComponent<Rectangle>()) return own;
  const auto added = object->AddComponent<Rectangle>();
  // The default anchors coincide, and with a size of 0 the area would be empty.
  added->SetAnchors(Vector2(0), Vector2(1));
  return added;
}

void Rectangle::SetAnchors(Vector2 min, Vector2 max) {
  anchor_min_ = min;
  anchor_max_ = max;
}

Vector2 Rectangle::AnchoredPosition() const { return Owner()->Transform()->Offset(); }

void Rectangle::SetAnchoredPosition(Vector2 position) {
  Transform& transform = *Owner()->Transform();
  // Keeps the depth, as only x and y belong to the layout.
  transform.SetOffset({position, transform.Offset().z});
}

Rect Rectangle::LocalRect() const {
  // A root canvas ignores its anchors, pivot and size: a screen of 1920 by 1080 at scale 2 gives
  // (-480, -270) to (480, 270).
  if (const auto scale = ScreenScale()) {
    const Vector2 half = Vector2(Device::Current().screen_size) / *scale / 2.f;
    return Rect::Between(-half, half);
  }
  // In a parent 200 wide, anchors 0.25 and 0.75 with a size of 20 give 200 * 0.5 + 20 = 120; a
  // pivot of 0.5 puts that at -60 to 60.
  const Vector2 size = ParentRect().Size() * (anchor_max_ - anchor_min_) + size_;
  return Rect::Between(-pivot_ * size, (1.f - pivot_) * size);
}

std::array<Vector3, 4> Rectangle::WorldCorners() const {
  const Matrix4 to_world = Owner()->Transform()->LocalToWorld();
  const Rect rect = LocalRect();
  const auto corner = [&](float x, float y) {
    return Vector3(to_world * Vector4(rect.At({x, y}), 0, 1));
  };
  return {corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)};
}

Rect Rectangle::ScreenBounds() const {
  // All four corners count, since rotation can make any of them the outermost.
  const auto [a, b, c, d] = WorldCorners();
  return Rect::Between(glm::min(glm::min(a, b), glm::min(c, d)),
                       glm::max(glm::max(a, b), glm::max(c, d)));
}

std::optional<Vector2> Rectangle::ScreenToLocal(Vector2 point) const {
  const Matrix4 to_world = Owner()->Transform()->LocalToWorld();
  // Local points have z = 0, so the upper left 2 by 2 part and the translation are enough. With
  // scale 2 and origin (100, 50), the point (120, 50) becomes (10, 0).
  const glm::mat2 axes(to_world);
  if (!std::isnormal(glm::determinant(axes))) return std::nullopt;
  return glm::inverse(axes) * (point - Vector2(to_world[3]));
}

// The layout is worked out whenever it is asked for, so it is never stale and costs nothing in a
// frame that is not drawn.
void Rectangle::OnAttach() {
  // The transform keeps this function, so it checks on each call that the rectangle still exists.
  Owner()->Transform()->SetAnchor(
      [self = Ref(this)] { return self ? self->CurrentAnchor() : Transform::Anchor(); });
}

Transform::Anchor Rectangle::CurrentAnchor() const {
  if (const auto scale = ScreenScale())
    return {Vector2(Device::Current().screen_size) / 2.f, *scale};
  // The pivot also picks the place between the anchors: 0 takes the lower one, 1 the upper.
  return {ParentRect().At(glm::mix(anchor_min_, anchor_max_, pivot_))};
}

Rect Rectangle::ParentRect() const {
  const Ref<Transform>& parent = Owner()->Transform()->Parent();
  const auto rectangle = parent ? parent->Owner()->GetComponent<Rectangle>() : nullptr;
  return rectangle ? rectangle->LocalRect() : Rect();
}

std::optional<float> Rectangle::ScreenScale() const {
  const auto canvas = Owner()->GetComponent<Canvas>();
  // A nested canvas is laid out like any other rectangle.
  if (!canvas || canvas->Enclosing()) return std::nullopt;
  return canvas->ScreenScale();
}

Vector2 ScreenCenter(const Ref<SceneObject>& object) {
  // Looks without `Of`, so that asking does not add a rectangle.
  const auto rectangle = object->GetComponent<Rectangle>();
  return rectangle ? rectangle->ScreenBounds().At(Vector2(0.5f))
                   : Vector2(object->Transform()->Position());
}

}  // namespace platform
