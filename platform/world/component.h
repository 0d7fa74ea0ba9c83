#pragma once

#include "platform/world/object.h"
#include "platform/world/routine.h"

namespace platform {

class SceneObject;

/// Behaviour attached to a scene object. An exception that leaves one of its callbacks becomes an
/// error line, and the frame goes on.
class Component : public Object {
 public:
  static void Describe(Type& type);

  const Ref<SceneObject>& Owner() const { return owner_; }

  /// The owner's name.
  const std::string& Name() const override;

  void SetEnabled(bool enabled);

  /// Enabled, on an object that is active in the scene.
  bool IsLive() const { return live_; }

  /// Runs the routine's first step now and the others frame by frame, until it ends, is stopped, or
  /// this component is destroyed. Answers the same routine.
  Routine StartRoutine(Routine routine);

 protected:
  /// Joined its owner, active or not; template fields are not set yet.
  virtual void OnAttach() {}

  /// Once, when the owner is first active: inside the call that makes or activates it, after the
  /// template's fields are set and its other objects exist.
  virtual void OnCreate() {}

  /// Whenever `IsLive` changes.
  virtual void OnEnable() {}
  virtual void OnDisable() {}

  /// Once, before the first `OnFrame`.
  virtual void OnStart() {}

  /// Every frame while live, in order of creation.
  virtual void OnFrame() {}

  /// Only after `OnCreate` has run.
  virtual void OnDestroy() {}

  void Dismantle() final;

 private:
  friend class SceneObject;
  friend class World;

  /// Runs the callbacks that a change of activity calls for.
  void Refresh();

  /// Runs the last callbacks, once.
  void Retire();

  Ref<SceneObject> owner_;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool retired_ = false;
};

}  // namespace platform
