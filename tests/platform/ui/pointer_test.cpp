#include "platform/ui/pointer.h"

#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "platform/world/type_registry.h"
#include "tests/support/gestures.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

support::Lines trace;
std::function<void(const std::string& event)> on_event;

struct Tracer final : Component, PressHandler, ReleaseHandler, ClickHandler, HoverHandler {
  void HandlePress(const PointerEvent&) override { Note("press"); }
  void HandleRelease(const PointerEvent&) override { Note("release"); }
  void HandleClick(const PointerEvent&) override { Note("click"); }
  void HandleEnter(const PointerEvent&) override { Note("enter"); }
  void HandleLeave(const PointerEvent&) override { Note("leave"); }

  void Note(const std::string& event) {
    trace.push_back(Name() + "." + event);
    if (on_event) on_event(event);
  }
};

const Registration<Tracer> kTracer("Tracer");

class Pointers : public support::Sandbox {
 protected:
  Ref<SceneObject> BuildScreen() {
    return Build(
        R"({"name": "ui", "components": [{"type": "Canvas"}, {"type": "Raycaster"}], "children": [
      {"name": "list", "components": [{"type": "Rectangle", "size": [200, 200]},
                                      {"type": "ScrollView", "content": {"object": "list/rows"}}], "children": [
        {"name": "rows", "components": [{"type": "Image"},
          {"type": "Rectangle", "anchor": [0.5, 1], "pivot": [0.5, 1], "size": [200, 500]}], "children": [
          {"name": "row", "components": [{"type": "Rectangle", "position": [0, 150], "size": [100, 100]},
                                         {"type": "Tracer"}, {"type": "Button"}],
           "children": [{"name": "icon", "components": [{"type": "Image"}]}]}]}]}]})");
  }

  static Ref<SceneObject> Row() { return SceneObject::FindByPath("ui/list/rows/row"); }
};

TEST_F(Pointers, EventsClimbFromTheHitToWhoeverHandlesThem) {
  BuildScreen();
  int clicks = 0;
  Row()->GetComponent<Button>()->Clicked() += [&] { ++clicks; };
  support::Click("ui/list/rows/row/icon");
  EXPECT_THAT(trace,
              ElementsAre("row.enter", "row.press", "row.release", "row.click", "row.leave"));
  EXPECT_EQ(clicks, 1);

  support::Drag(Row(), {5, 5});
  EXPECT_EQ(clicks, 2) << "a shaking finger still clicks";
}

TEST_F(Pointers, AReleaseElsewhereIsNoClick) {
  BuildScreen();
  SceneObject::FindByPath("ui/list")->GetComponent<ScrollView>()->SetEnabled(false);
  support::Drag(Row(), {80, 0});
  EXPECT_THAT(trace, ElementsAre("row.enter", "row.press", "row.leave", "row.release"));
}

TEST_F(Pointers, AnObjectCanMoveAwayUnderARestingPointer) {
  BuildScreen();
  Pointer::MoveTo({640, 360});
  Step(2);
  Row()->GetComponent<Rectangle>()->SetAnchoredPosition({0, 0});
  Step();
  EXPECT_THAT(trace, ElementsAre("row.enter", "row.leave"));
}

TEST_F(Pointers, ADragScrollsWithinTheContentAndCancelsTheClick) {
  BuildScreen();
  const auto list = SceneObject::FindByPath("ui/list");
  const auto rows = SceneObject::FindByPath("ui/list/rows")->GetComponent<Rectangle>();
  support::Drag(Row(), {20, 40});
  EXPECT_EQ(rows->AnchoredPosition(), Vector2(0, 40));
  EXPECT_THAT(trace, ElementsAre("row.enter", "row.press", "row.release", "row.leave"));
  support::Drag(list, {0, 1000});
  EXPECT_EQ(rows->AnchoredPosition(), Vector2(0, 300));
  support::Drag(list, {0, -1000});
  EXPECT_EQ(rows->AnchoredPosition(), Vector2(0, 0));
}

TEST_F(Pointers, AHandlerMayDestroyTheScreenAtAnyPoint) {
  for (const std::string fatal : {"enter", "press", "release", "click", "leave"}) {
    for (const float distance : {0, 400}) {
      const auto screen = BuildScreen();
      on_event = [&](const std::string& event) {
        if (event == fatal) screen->DestroyNow();
      };
      support::Drag(Row(), {0, distance});
      if (screen) screen->DestroyNow();
    }
  }
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace platform
