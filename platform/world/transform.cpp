#include "platform/world/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <stdexcept>

#include "platform/world/scene_object.h"
#include "platform/world/world.h"

namespace platform {
namespace {

Quaternion Turn(Vector3 axis, float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

}  // namespace

void Transform::SetParent(const Ref<Transform>& parent) {
  // A copy: the argument may be an element of the list that Unlink changes.
  const Ref<Transform> new_parent = parent;
  for (const Transform* above = new_parent.Get(); above; above = above->parent_.Get()) {
    if (above == this) throw std::invalid_argument(Name() + " cannot be its own descendant");
  }
  if (IsDestroyed()) return;
  Unlink();
  parent_ = new_parent;
  if (parent_) {
    parent_->children_.emplace_back(this);
  } else {
    World::AddRoot(Owner());
  }
  Owner()->Refresh();
}

void Transform::Unlink() {
  if (parent_) {
    std::erase(parent_->children_, Ref(this));
  } else {
    World::RemoveRoot(Owner());
  }
  parent_ = nullptr;
}

Ref<Transform> Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  for (const Ref<Transform>& child : children_) {
    if (child->Name() != path.substr(0, slash)) continue;
    if (slash == path.npos) return child;
    if (auto found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Vector3 Transform::LocalPosition() const { return Vector3(CurrentAnchor().point, 0) + offset_; }

void Transform::SetLocalPosition(Vector3 position) {
  offset_ = position - Vector3(CurrentAnchor().point, 0);
}

void Transform::SetLocalAngles(Vector3 degrees) {
  rotation_ = Turn(kUp, degrees.y) * Turn({1, 0, 0}, degrees.x) * Turn({0, 0, 1}, degrees.z);
}

Vector3 Transform::Position() const { return LocalToWorld()[3]; }

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(parent_ ? Vector3(glm::inverse(parent_->LocalToWorld()) * Vector4(position, 1))
                           : position);
}

Quaternion Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * rotation_ : rotation_;
}

void Transform::Rotate(Vector3 world_axis, float degrees) {
  const Quaternion turned = Turn(world_axis, degrees) * Rotation();
  rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * turned : turned);
}

Matrix4 Transform::LocalToWorld() const {
  const Anchor anchor = CurrentAnchor();
  const Matrix4 moved = glm::translate(Matrix4(1), Vector3(anchor.point, 0) + offset_);
  const Matrix4 local = glm::scale(moved * glm::mat4_cast(rotation_), scale_ * anchor.zoom);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

}  // namespace platform
