#include "platform/device/device.h"
#include "platform/ui/color_gradient.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/graphic_stack.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Layouts = support::Sandbox;

Ref<Rectangle> RectangleAt(const std::string& path) {
  return SceneObject::FindByPath(path)->GetComponent<Rectangle>();
}

support::Lines NamesAt(Vector2 point) {
  support::Lines names;
  for (const auto& hit : Raycast(point)) names.push_back(hit->Name());
  return names;
}

TEST_F(Layouts, RectanglesFollowTheirAnchorsAndTheScreenWithoutAFrame) {
  Build(
      R"({"name": "ui", "components": [{"type": "Canvas", "reference_size": [640, 360]}], "children": [
    {"name": "bar", "components": [{"type": "Rectangle", "anchor_min": [0, 0], "anchor_max": [1, 0],
                                    "pivot": [0.5, 0], "position": [0, 10], "size": [-40, 30]}],
     "children": [
      {"name": "cap", "components": [{"type": "Rectangle", "anchor": [1, 1], "pivot": [1, 0], "size": [20, 10]}]},
      {"name": "fill", "components": [{"type": "Image"}]}]}]})");
  const struct {
    Vector2Int screen;
    Rect bar, cap;
  } cases[] = {{{1280, 720}, {40, 20, 1200, 60}, {1200, 80, 40, 20}},
               {{1000, 360}, {20, 10, 960, 30}, {960, 40, 20, 10}},
               {{320, 800}, {10, 5, 300, 15}, {300, 20, 10, 5}}};
  for (const auto& [screen, bar, cap] : cases) {
    Device::Current().screen_size = screen;
    EXPECT_EQ(RectangleAt("ui/bar")->ScreenBounds(), bar) << screen.x;
    EXPECT_EQ(RectangleAt("ui/bar/fill")->ScreenBounds(), bar) << screen.x;
    EXPECT_EQ(RectangleAt("ui/bar/cap")->ScreenBounds(), cap) << screen.x;
  }
  const auto cap = RectangleAt("ui/bar/cap");
  EXPECT_THAT(cap->WorldCorners(), ElementsAre(Vector3(300, 20, 0), Vector3(300, 25, 0),
                                               Vector3(310, 25, 0), Vector3(310, 20, 0)));
  EXPECT_EQ(cap->ScreenToLocal({0, 0}), Vector2(-620, -40));
  cap->Owner()->Transform()->SetLocalPosition({0, 0, 0});
  EXPECT_EQ(cap->AnchoredPosition(), Vector2(-300, -30));
}

TEST_F(Layouts, ACanvasThatIsMovedIntoAnotherTakesItsOwnSizeAgain) {
  const auto outer = Build(R"({"name": "outer", "components": [{"type": "Canvas"}]})");
  const auto inner = Build(R"({"name": "inner", "components": [
    {"type": "Canvas", "reference_size": [0, 360]}, {"type": "Rectangle", "size": [100, 50]}]})");
  EXPECT_EQ(RectangleAt("inner")->LocalRect().Size(), Vector2(640, 360));
  inner->Transform()->SetParent(outer->Transform());
  EXPECT_EQ(RectangleAt("outer/inner")->ScreenBounds(), (Rect{590, 335, 100, 50}));
}

TEST_F(Layouts, SortingDecidesBothDrawingAndRaycasts) {
  Build(
      R"({"name": "top", "components": [{"type": "Canvas", "sorting_layer": "UI", "sorting_order": -9},
    {"type": "Raycaster"}, {"type": "Image", "color": "#050000"}]})");
  Build(
      R"({"name": "main", "components": [{"type": "Canvas", "sorting_order": 1}, {"type": "Raycaster"}], "children": [
    {"name": "raised", "components": [{"type": "Canvas", "override_sorting": true, "sorting_order": 3},
                                      {"type": "Raycaster"}, {"type": "Image", "color": "#040000"}]},
    {"name": "grouped", "components": [{"type": "SortingGroup", "sorting_order": 2}, {"type": "Image", "color": "#030000"}]},
    {"name": "nested", "components": [{"type": "Canvas", "sorting_order": 9}, {"type": "Raycaster"},
                                      {"type": "Image", "color": "#010000"}]},
    {"name": "last", "components": [{"type": "Image", "color": "#020000"}]}]})");
  EXPECT_THAT(NamesAt({5, 5}), ElementsAre("top", "raised", "grouped", "last", "nested"));
  std::vector<int> reds;
  for (const Drawing& drawing : BuildDrawList())
    reds.push_back(drawing.quads.at(0).vertices[0].color.r);
  EXPECT_THAT(reds, ElementsAre(1, 2, 3, 4, 5));
}

TEST_F(Layouts, ARaycastPassesWhatIsHiddenClippedOrNoTarget) {
  Build(
      R"({"name": "loose", "components": [{"type": "Rectangle", "size": [9000, 9000]}, {"type": "Image"}]})");
  Build(R"({"name": "ui", "components": [{"type": "Canvas"}, {"type": "Raycaster"}], "children": [
    {"name": "inactive", "active": false, "components": [{"type": "Image"}]},
    {"name": "disabled", "components": [{"type": "Image", "enabled": false}]},
    {"name": "no target", "components": [{"type": "Image", "raycast_target": false}]},
    {"name": "label", "components": [{"type": "Text"}]},
    {"name": "flat", "scale": [0, 1, 1], "components": [{"type": "Image"}]},
    {"name": "no raycaster", "components": [{"type": "Canvas"}, {"type": "Image"}]},
    {"name": "off", "components": [{"type": "Canvas", "enabled": false}, {"type": "Raycaster"}, {"type": "Image"}]},
    {"name": "turned", "rotation": [0, 0, 90], "components": [{"type": "Rectangle", "size": [200, 20]}, {"type": "Image"}]},
    {"name": "view", "components": [{"type": "Rectangle", "size": [40, 40]}, {"type": "ScrollView"}], "children": [
      {"name": "content", "components": [{"type": "Rectangle", "size": [400, 400]}, {"type": "Image"}]}]}]})");
  EXPECT_THAT(NamesAt({640, 360}), ElementsAre("content", "turned"));
  EXPECT_THAT(NamesAt({640, 450}), ElementsAre("turned"));
  EXPECT_THAT(NamesAt({730, 360}), IsEmpty());
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST(ColorGradients, BlendBetweenKeysInAnyOrderAndHoldBeyondThem) {
  const ColorGradient gradient{{{kWhite, 1}, {kBlack, 0}, {kRed, 0.5f}}, {{0, 0.5f}, {1, 1}}};
  EXPECT_EQ(gradient.Evaluate(-1), kClear);
  EXPECT_EQ(gradient.Evaluate(0.25f), (Color{0.5f, 0, 0, 0}));
  EXPECT_EQ(gradient.Evaluate(0.75f), (Color{1, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(gradient.Evaluate(2), kWhite);
  EXPECT_EQ(ColorGradient().Evaluate(0.5f), kWhite);
}

}  // namespace
}  // namespace platform
