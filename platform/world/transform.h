#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace platform {

/// A scene object's place: in the tree, and in space relative to its parent. Every scene object has
/// exactly one, and goes with it. Y points up.
class Transform final : public Component {
 public:
  /// Null for a root.
  const Ref<Transform>& Parent() const { return parent_; }

  /// Keeps the local placement, and makes this the last child. Null makes it a root. Throws
  /// `std::invalid_argument` for a parent inside this subtree.
  void SetParent(const Ref<Transform>& parent);

  /// Copy the list before calling anything that may change the tree.
  const std::vector<Ref<Transform>>& Children() const { return children_; }

  /// The descendant at `path` ("bg/updateBtn"), active or not; null when there is none.
  Ref<Transform> Find(std::string_view path) const;

  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 position);
  /// Degrees about z, then x, then y.
  void SetLocalAngles(Vector3 degrees);
  Vector3 LocalScale() const { return scale_; }
  void SetLocalScale(Vector3 scale) { scale_ = scale; }

  /// In world space.
  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void Rotate(Vector3 world_axis, float degrees);
  Matrix4 LocalToWorld() const;

  struct Anchor {
    Vector2 point{0};
    float zoom = 1;
  };

  /// Ties the object to a moving point of its parent, as a layout does: the local position is then
  /// that point plus `Offset`, and the zoom acts on top of the local scale.
  void SetAnchor(std::function<Anchor()> anchor) { anchor_ = std::move(anchor); }
  Vector3 Offset() const { return offset_; }
  void SetOffset(Vector3 offset) { offset_ = offset; }

 private:
  friend class SceneObject;

  Anchor CurrentAnchor() const { return anchor_ ? anchor_() : Anchor(); }

  /// Leaves the parent's list of children, or the world's list of roots.
  void Unlink();

  Ref<Transform> parent_;
  std::vector<Ref<Transform>> children_;
  std::function<Anchor()> anchor_;
  Vector3 offset_{0};
  Quaternion rotation_{1, 0, 0, 0};
  Vector3 scale_{1};
};

}  // namespace platform
