/*
 * Draws a map's rooms as gizmos, treating each direct child of the owner as a room: a post with
 * its number on top, its collision box and its entrance. The pen's colour carries over from one
 * drawing to the next, so the order of the calls matters.
 */
#include "client/scene/room_dizmos.h"

#include "platform/base/text.h"
#include "platform/device/console.h"
#include "platform/stage/collision_box.h"
#include "platform/world/scene_object.h"
#include "platform/world/type_registry.h"

namespace {

using platform::GizmoPen;
using platform::Vector3;

// The number is the second non-empty piece: "Room_12_a" and "Room__12" both give 12, while
// "Room12" has a single piece and gives none.
std::optional<int> RoomNumber(std::string_view name) {
  auto parts = platform::Split(name, '_');
  std::erase(parts, "");
  return parts.size() < 2 ? std::nullopt : platform::ParseInteger<int>(parts[1]);
}

// The post takes whatever colour the room before has left.
void DrawRoom(const platform::SceneObject& room) {
  const Vector3 position = room.Transform()->Position();
  const Vector3 top = position + platform::kUp * 10.f;
  GizmoPen::Draw(platform::GizmoLine{position, top});
  if (const auto number = RoomNumber(room.Name())) {
    // Only the last two digits are shown, without padding: 112 becomes "12" and 205 becomes "5".
    GizmoPen::Draw(platform::GizmoIcon{top, std::to_string(*number % 100), false});
  } else {
    platform::Console::Error(room.Path() + ": the room's name has no number");
  }

  if (const auto box = room.GetComponent<platform::CollisionBox>()) {
    GizmoPen::SetColor(platform::kGreen);
    GizmoPen::Draw(platform::GizmoWireCube{position, box->Size()});
  }
  if (const auto entrance = room.Transform()->Find("DoorEntrance")) {
    GizmoPen::SetColor(platform::kWhite);
    GizmoPen::Draw(platform::GizmoWireCube{entrance->Position(), Vector3(0.1f)});
    GizmoPen::Draw(platform::GizmoLine{position, entrance->Position()});
  }
}

}  // namespace

const platform::Registration<RoomDizmos> kRoomDizmos("RoomDizmos");

void RoomDizmos::OnGizmos() {
  GizmoPen::SetColor(platform::kRed);
  for (const auto& room : Owner()->Transform()->Children()) DrawRoom(*room->Owner());
}
