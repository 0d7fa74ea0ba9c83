/*
 * Drives listeners, drag forwarding and the sound tag with simulated pointer input and checks who
 * is called, with which object and in which order. The callbacks made by Note() write to one list,
 * so order and absence can both be checked. Four elements share the canvas: a scroll view, an
 * image on top of it that is linked to it, one that is not linked, and a button whose visible part
 * is a child.
 */
#include "client/ui/g_drag_event_dispatcher.h"
#include "client/ui/ui_drag_listener.h"
#include "client/ui/ui_sound.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer.h"
#include "tests/support/gestures.h"
#include "tests/support/sandbox.h"

namespace QVLib::UI {
namespace {

using platform::PointerEvent;
using platform::Ref;
using platform::SceneObject;
using platform::Vector2;
using testing::ElementsAre;
using testing::IsEmpty;

class Listeners : public support::Sandbox {
 protected:
  Listeners() {
    // The button has no image, so the pointer hits "face" and the event has to travel up to the
    // listener on its parent. "linked" covers the list completely, so the rows can move only if it
    // forwards the drag.
    Build(R"({"name": "ui", "components": [{"type": "Canvas"}, {"type": "Raycaster"}], "children": [
      {"name": "list", "components": [{"type": "Rectangle", "size": [100, 100]},
                                      {"type": "ScrollView", "content": {"object": "list/rows"}}],
       "children": [{"name": "rows", "components": [{"type": "Rectangle", "size": [100, 900]}]}]},
      {"name": "linked", "components": [{"type": "Rectangle", "size": [200, 200]}, {"type": "Image"},
        {"type": "GDragEventDispatcher", "anotherScrollRect": {"object": "list"}}]},
      {"name": "unlinked", "components": [{"type": "Rectangle", "position": [300, 0], "size": [200, 200]},
        {"type": "Image"}, {"type": "GDragEventDispatcher"}]},
      {"name": "button", "components": [{"type": "Rectangle", "position": [-300, 0], "size": [200, 200]},
                                        {"type": "UISound", "ID": 7}],
       "children": [{"name": "face", "components": [{"type": "Image"}]}]}]})");
    Step();
  }

  static Ref<SceneObject> Named(std::string_view name) { return SceneObject::Find(name); }

  UIEventListener::BasePointerDelegate Note(const std::string& what) {
    return [this, what](const Ref<SceneObject>& object, const PointerEvent&) {
      // A reference to a destroyed object tests false and is noted as null instead of being
      // followed.
      calls.push_back(what + " " + (object ? object->Name() : "null"));
    };
  }

  support::Lines calls;
};

TEST_F(Listeners, CallbacksGetTheListenersObjectAndTheSoundFollowsOnlyAHandledClick) {
  const auto listener = UIEventListener::Get(Named("button"));
  // Asking twice gives the same listener, so callbacks set through either call end up in one
  // place.
  EXPECT_EQ(UIEventListener::Get(Named("button")), listener);
  UIEventListener::SharedClickSoundDelegate = Note("sound");
  listener->OnDown = Note("down");
  support::Click(Named("face"));
  // Without a click callback there is no sound, although the shared delegate is set.
  EXPECT_THAT(std::exchange(calls, {}), ElementsAre("down button"));

  listener->OnClick = Note("click");
  listener->OnUp = Note("up");
  listener->OnEnter = Note("enter");
  listener->OnExit = Note("exit");
  support::Click(Named("face"));
  EXPECT_THAT(calls, ElementsAre("enter button", "down button", "up button", "click button",
                                 "sound button", "exit button"));
}

TEST_F(Listeners, AClickMayDropItsCallbackAndDestroyItsButton) {
  UIEventListener::SharedClickSoundDelegate = Note("sound");
  UIEventListener::Get(Named("button"))->OnClick =
      [this, word = std::string(40, 'x')](const Ref<SceneObject>& object, const PointerEvent&) {
        UIEventListener::Get(object)->OnClick = nullptr;
        object->DestroyNow();
        calls.push_back(word.substr(0, 1));
      };
  support::Click(Named("face"));
  // The sound still follows the handled click, but its object is gone by then.
  EXPECT_THAT(calls, ElementsAre("x", "sound null"));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(Listeners, DragsGoToTheDragListenerOnly) {
  Vector2 moved(0);
  UIDragListener::Get(Named("button"))->OnDragDelegate = [&](const Ref<SceneObject>& object,
                                                             const PointerEvent& event) {
    EXPECT_EQ(object, Named("button"));
    // One drag may arrive as several events, so the movements are added up before they are
    // compared.
    moved += event.delta;
  };
  // Both listeners sit on the same button; this one must stay silent during the drag.
  UIEventListener::Get(Named("button"))->OnDragDelegate = Note("drag");
  support::Drag(Named("face"), {80, -40});
  EXPECT_EQ(moved, Vector2(80, -40));
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(Listeners, ADragReachesTheLinkedScrollViewAndEndsInNoClick) {
  // The same drag of 60 ends as a click on the unlinked image and not on the linked one.
  // Afterwards both images must be open to hits again.
  for (const char* name : {"linked", "unlinked"}) {
    UIEventListener::Get(Named(name))->OnClick = Note("click");
    support::Drag(Named(name), {0, 60});
    EXPECT_TRUE(Named(name)->GetComponent<platform::Image>()->RaycastTarget());
  }
  // No reference size scales the canvas, so 60 pixels of drag move the rows by 60 units.
  EXPECT_EQ(Named("rows")->GetComponent<platform::Rectangle>()->AnchoredPosition(), Vector2(0, 60));
  EXPECT_THAT(calls, ElementsAre("click unlinked"));
}

TEST_F(Listeners, AnElementHiddenInMidDragCanBeHitAgain) {
  const auto image = Named("linked")->GetComponent<platform::Image>();
  platform::Pointer::MoveTo({640, 360});
  platform::Pointer::Press();
  // The button is not released, which keeps the drag open while the element is hidden.
  platform::Pointer::MoveTo({640, 400});
  Step();
  EXPECT_FALSE(image->RaycastTarget());
  // Hiding the element has to restore the hit test, since the release has not come.
  image->Owner()->SetActive(false);
  EXPECT_TRUE(image->RaycastTarget());
}

TEST_F(Listeners, ASoundTagBringsItsButton) {
  EXPECT_EQ(Named("button")->GetComponent<ZR::UISound>()->ID, 7);
  // The scene gives this element no Button, so the tag must have added it.
  EXPECT_TRUE(Named("button")->GetComponent<platform::Button>());
}

}  // namespace
}  // namespace QVLib::UI
