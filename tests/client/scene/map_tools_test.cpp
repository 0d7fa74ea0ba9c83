/*
 * Records what the map's drawing helpers emit and compares the marks one by one, with shape,
 * colour and matrix. Drawing happens inside GizmoPen::Record(), which also raises the handler's
 * event, so listeners draw or count only during a recording. Colour and matrix are state of the
 * pen that passes from one drawer to the next unless it is put back.
 */
#include "client/scene/gizmos_matrix_override.h"
#include "client/scene/u_gizmos_handler.h"
#include "tests/support/sandbox.h"

namespace {

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using MapTools = support::Sandbox;

// A room draws a post 10 high with its number on top, in whatever colour the pen has. The number
// is the remainder by 100 with its sign kept: 105 gives 5, -105 gives -5 and 12 stays 12. The box
// leaves green for the next room and the door leaves white for the rest. "Hall" and "Room_x" have
// no number, so they get a post without a label and an error.
TEST_F(MapTools, RoomsAreDrawnInTheColourThatTheLastOneLeft) {
  Build(R"({"name": "map", "position": [100, 0, 0],
    "components": [{"type": "RoomDizmos"}, {"type": "FortressMapExport"}], "children": [
    {"name": "Room_105_b", "components": [{"type": "CollisionBox", "size": [4, 3, 2]}]},
    {"name": "Room__12", "position": [5, 0, 0], "children": [
      {"name": "DoorEntrance", "position": [0, 0, 1], "components": [{"type": "LineTag"}]}]},
    {"name": "Room_-105", "components": [{"type": "NodeTagHelper"}]},
    {"name": "Hall"}, {"name": "Room_x"}]})");
  const GizmoLine post{{100, 0, 0}, {100, 10, 0}};
  const std::vector<GizmoMark> expected{{post, kRed},
                                        {GizmoIcon{post.to, "5", false}, kRed},
                                        {GizmoWireCube{post.from, {4, 3, 2}}, kGreen},
                                        {GizmoLine{{105, 0, 0}, {105, 10, 0}}, kGreen},
                                        {GizmoIcon{{105, 10, 0}, "12", false}, kGreen},
                                        {GizmoWireCube{{105, 0, 1}, Vector3(0.1f)}, kWhite},
                                        {GizmoLine{{105, 0, 0}, {105, 0, 1}}, kWhite},
                                        {post, kWhite},
                                        {GizmoIcon{post.to, "-5", false}, kWhite},
                                        {post, kWhite},
                                        {post, kWhite}};
  EXPECT_EQ(GizmoPen::Record(), expected);
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("map/Hall"), HasSubstr("map/Room_x")));
}

TEST_F(MapTools, ThereIsOneHandlerAndItsListenersGoWithIt) {
  const std::string placed = R"({"name": "placed", "components": [{"type": "UGizmosHandler"}]})";
  const auto first = Build(placed);
  EXPECT_EQ(UGizmosHandler::Instance()->Owner(), first);
  // The second handler removes its own object, which leaves the reference empty.
  EXPECT_FALSE(Build(placed));

  int calls = 0;
  UGizmosHandler::Instance()->OnDrawGizmosEvent += [&] { ++calls; };
  // Destroys the handler in the middle of its own event. The listener after it must no longer run,
  // or `calls` would end at 11.
  UGizmosHandler::Instance()->OnDrawGizmosEvent += UGizmosHandler::DestroyImmediate;
  UGizmosHandler::Instance()->OnDrawGizmosEvent += [&] { calls += 10; };
  GizmoPen::Record();
  EXPECT_FALSE(first);

  // With the old handler gone, asking for the instance creates a new host without any listeners,
  // so the next recording leaves the count at 1.
  const auto host = UGizmosHandler::Instance()->Owner();
  EXPECT_EQ(host->Name(), "_UGizmosHandler");
  EXPECT_EQ(host->Flags(), 52u);
  GizmoPen::Record();
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(MapTools, AnOverrideLastsUntilItIsDisposedOrLeavesItsScope) {
  const GizmoLine line{{0, 0, 0}, {1, 0, 0}};
  UGizmosHandler::Instance()->OnDrawGizmosEvent += [&] {
    {
      const GizmosMatrixOverride outer(Matrix4(2), kRed);
      // The inner matrix replaces the outer one and is not multiplied with it: the line is
      // recorded with 3, not 6.
      GizmosMatrixOverride inner(Matrix4(3), kGreen);
      GizmoPen::Draw(line);
      // Gives back the outer override's matrix and colour ahead of time; the end of the block then
      // restores those from before both.
      inner.Dispose();
      GizmoPen::Draw(line);
    }
    GizmoPen::Draw(line);
  };
  EXPECT_THAT(GizmoPen::Record(),
              ElementsAre(GizmoMark{line, kGreen, Matrix4(3)}, GizmoMark{line, kRed, Matrix4(2)},
                          GizmoMark{line, kWhite, Matrix4(1)}));
}

}  // namespace
