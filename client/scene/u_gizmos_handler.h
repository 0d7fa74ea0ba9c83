#pragma once

#include "platform/base/event.h"
#include "platform/stage/gizmo_pen.h"
#include "platform/world/component.h"

/// Lets editor code that is no component draw gizmos. Once there is an instance, any other handler
/// destroys its own object as it is created.
class UGizmosHandler final : public platform::Component, public platform::GizmoSource {
 public:
  /// The handler in the scene, or else a new one on an object that is never saved.
  static platform::Ref<UGizmosHandler> Instance();

  /// Destroys the instance's object and drops its listeners.
  static void DestroyImmediate();

  void OnGizmos() override { OnDrawGizmosEvent(); }

  platform::Event<> OnDrawGizmosEvent;

 protected:
  void OnCreate() override;

 private:
  static platform::Ref<UGizmosHandler> ms_Instance;
};
