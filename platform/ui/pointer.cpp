/*
 * Turns pointer reports into hover, press, release, click and drag events. The calls of `Pointer`
 * only queue closures on the one `PointerTracker`, and its `Step`, run as a frame task, replays
 * them in order. A replayed report first updates the shared `event_` and casts a ray through
 * `Aim`, so handlers see the current hit. A gesture lasts from press to release and remembers who
 * is to receive what.
 */
#include "platform/ui/pointer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/base/immortal.h"
#include "platform/ui/graphic_stack.h"
#include "platform/ui/pointer_event.h"
#include "platform/world/frame.h"

namespace platform {
namespace {

using Objects = std::vector<Ref<SceneObject>>;

constexpr float kDragThreshold = 10;

// Runs from the object up to its root; a null object gives an empty chain.
Objects SelfAndAncestors(const Ref<SceneObject>& object) {
  Objects chain;
  for (auto at = object ? object->Transform() : nullptr; at; at = at->Parent()) {
    chain.push_back(at->Owner());
  }
  return chain;
}

template <class Handler>
Ref<SceneObject> NearestWith(const Ref<SceneObject>& hit) {
  for (const auto& object : SelfAndAncestors(hit)) {
    const auto& components = object->Components();
    if (std::any_of(components.begin(), components.end(), AsLiveHandler<Handler>)) return object;
  }
  return nullptr;
}

bool Holds(const Objects& objects, const Ref<SceneObject>& object) {
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

class PointerTracker {
 public:
  void Queue(std::function<void(PointerTracker&)> report) { reports_.push_back(std::move(report)); }

  void Step() {
    // The scene also moves under a pointer that rests.
    if (reports_.empty() && present_) Aim();
    // The queue is emptied before the replay, so a report that a handler makes waits for the next
    // step and leaves this loop undisturbed.
    for (const auto& report : std::exchange(reports_, {})) report(*this);
  }

  void MoveTo(Vector2 position) {
    // A pointer that has just appeared has no earlier position to measure from, so its delta is 0,
    // unless a gesture is still going on.
    event_.delta = present_ || gesture_ ? position - event_.position : Vector2(0);
    event_.position = position;
    present_ = true;
    Aim();
    if (gesture_ && event_.delta != Vector2(0)) Drag();
  }

  void Press() {
    if (gesture_) return;
    // The scene may have changed since the last report, so the hit is found anew before targets
    // are chosen.
    Aim();
    event_.press_position = event_.position;
    // The three targets are fixed here and may differ: a button can take the click while a list
    // above it takes the drag.
    gesture_ = {NearestWith<ReleaseHandler>(event_.hit), NearestWith<ClickHandler>(event_.hit),
                NearestWith<DragHandler>(event_.hit)};
    Dispatch(NearestWith<PressHandler>(event_.hit), &PressHandler::HandlePress, event_);
  }

  void Release() {
    if (!gesture_) return;
    const Gesture gesture = *std::exchange(gesture_, std::nullopt);
    Aim();
    Dispatch(gesture.to_release, &ReleaseHandler::HandleRelease, event_);
    // Both may be null, which `Dispatch` skips. After a withdrawal nothing is hit, so no click
    // comes of it.
    if (gesture.to_click == NearestWith<ClickHandler>(event_.hit)) {
      Dispatch(gesture.to_click, &ClickHandler::HandleClick, event_);
    }
    if (gesture.dragging) Dispatch(gesture.to_drag, &DragHandler::HandleEndDrag, event_);
  }

  // The gesture stays, so a release that follows still reaches its target and ends a drag.
  void Withdraw() {
    present_ = false;
    Aim();
  }

 private:
  // From a press to its release.
  struct Gesture {
    Ref<SceneObject> to_release;
    Ref<SceneObject> to_click;
    Ref<SceneObject> to_drag;
    bool dragging = false;
  };

  // Finds what is hit now, and tells those that the pointer has left and entered.
  void Aim() {
    const Objects hits = present_ ? Raycast(event_.position) : Objects();
    event_.hit = hits.empty() ? nullptr : hits.front();
    // `hovered_` is replaced before the events go out. Objects in both chains hear nothing: moving
    // between two children neither leaves nor enters their parent.
    const Objects before = std::exchange(hovered_, SelfAndAncestors(event_.hit));
    for (const auto& object : before) {
      if (!Holds(hovered_, object)) Dispatch(object, &HoverHandler::HandleLeave, event_);
    }
    for (const auto& object : hovered_) {
      if (!Holds(before, object)) Dispatch(object, &HoverHandler::HandleEnter, event_);
    }
  }

  void Drag() {
    Gesture& gesture = *gesture_;
    if (!gesture.to_drag) return;
    if (!gesture.dragging) {
      // Measured straight from the press, not along the path: 6 pixels out and 6 back count as 0,
      // while a move by (6, 8) is exactly 10 and begins the drag.
      if (glm::distance(event_.position, event_.press_position) < kDragThreshold) return;
      gesture.dragging = true;
      Dispatch(gesture.to_drag, &DragHandler::HandleBeginDrag, event_);
      // An object that takes both keeps its click even after a drag.
      if (gesture.to_click != gesture.to_drag) gesture.to_click = nullptr;
      if (gesture.to_release != gesture.to_drag) {
        // The exchange clears the target, so `Release` does not tell it a second time.
        Dispatch(std::exchange(gesture.to_release, nullptr), &ReleaseHandler::HandleRelease,
                 event_);
      }
    }
    // The move that crosses the threshold sends this too, right after the begin event.
    Dispatch(gesture.to_drag, &DragHandler::HandleDrag, event_);
  }

  std::vector<std::function<void(PointerTracker&)>> reports_;
  PointerEvent event_;
  bool present_ = false;
  Objects hovered_;
  std::optional<Gesture> gesture_;
};

const FrameTask kPointerInput(FrameStep::PointerInput, [] { Immortal<PointerTracker>().Step(); });

}  // namespace

void Pointer::MoveTo(Vector2 position) {
  Immortal<PointerTracker>().Queue(
      [position](PointerTracker& tracker) { tracker.MoveTo(position); });
}

void Pointer::Press() { Immortal<PointerTracker>().Queue(&PointerTracker::Press); }

void Pointer::Release() { Immortal<PointerTracker>().Queue(&PointerTracker::Release); }

void Pointer::Withdraw() { Immortal<PointerTracker>().Queue(&PointerTracker::Withdraw); }

}  // namespace platform
