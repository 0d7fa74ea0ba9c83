#pragma once

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace platform {

/// A box of "size" around "center", which moves, turns and scales with its object. While it is live
/// it sets off the trigger boxes that it overlaps; touching is not overlapping.
class CollisionBox : public Component {
 public:
  static void Describe(Type& type);

  /// In the object's own space.
  Vector3 Center() const { return center_; }
  Vector3 Size() const { return size_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 center_{0};
  Vector3 size_{1};
};

/// A box that tells the `TriggerListener`s on its object of the collision boxes that enter and
/// leave it. It sets off no other trigger.
class TriggerBox final : public CollisionBox {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// A second base for a component beside a `TriggerBox`. Once a frame every leaving is reported,
/// then every entering.
class TriggerListener {
 public:
  /// Only while the component is live.
  virtual void OnBoxEnter(const Ref<CollisionBox>& other) = 0;

  /// Also when either box has stopped being live; `other` is null if it was destroyed.
  virtual void OnBoxLeave(const Ref<CollisionBox>& other) = 0;

 protected:
  ~TriggerListener() = default;
};

}  // namespace platform
