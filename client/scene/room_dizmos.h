#pragma once

#include "platform/stage/gizmo_pen.h"
#include "platform/world/component.h"

/// Draws an overview of a map in the editor. Each child is a room, named like "Room_105", and gets
/// a post with the last two digits of its number, its box, and the way to its "DoorEntrance".
class RoomDizmos final : public platform::Component, public platform::GizmoSource {
 public:
  void OnGizmos() override;
};
