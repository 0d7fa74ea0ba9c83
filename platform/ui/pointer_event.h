#pragma once

#include <vector>

#include "platform/device/console.h"
#include "platform/world/scene_object.h"

// A component receives a kind of pointer event by deriving from its handler. `Pointer` says which
// object an event goes to.

namespace platform {

/// Positions are pixels of the screen, from its lower left.
struct PointerEvent {
  Vector2 position{0};
  /// The pointer's latest movement.
  Vector2 delta{0};
  /// Where it was last pressed.
  Vector2 press_position{0};
  /// The frontmost object under it; null when there is none.
  Ref<SceneObject> hit;
};

struct PressHandler {
  virtual ~PressHandler() = default;
  virtual void HandlePress(const PointerEvent& event) = 0;
};

struct ReleaseHandler {
  virtual ~ReleaseHandler() = default;
  virtual void HandleRelease(const PointerEvent& event) = 0;
};

struct ClickHandler {
  virtual ~ClickHandler() = default;
  virtual void HandleClick(const PointerEvent& event) = 0;
};

struct HoverHandler {
  virtual ~HoverHandler() = default;
  virtual void HandleEnter(const PointerEvent& event) = 0;
  virtual void HandleLeave(const PointerEvent& event) = 0;
};

struct DragHandler {
  virtual ~DragHandler() = default;
  virtual void HandleBeginDrag(const PointerEvent&) {}
  virtual void HandleDrag(const PointerEvent& event) = 0;
  virtual void HandleEndDrag(const PointerEvent&) {}
};

/// A kind of event, such as `&ClickHandler::HandleClick`.
template <class Handler>
using PointerEventKind = void (Handler::*)(const PointerEvent&);

/// Null unless the component is a live `Handler`.
template <class Handler>
Handler* AsLiveHandler(const Ref<Component>& component) {
  return component && component->IsLive() ? dynamic_cast<Handler*>(component.Get()) : nullptr;
}

/// Hands the event to every live component of that one object that handles its kind. A null object
/// is skipped; an exception becomes an error line.
template <class Handler>
void Dispatch(const Ref<SceneObject>& object, PointerEventKind<Handler> kind,
              const PointerEvent& event) {
  if (!object) return;
  for (const auto& component : std::vector(object->Components())) {
    if (auto* handler = AsLiveHandler<Handler>(component))
      RunGuarded([&] { (handler->*kind)(event); });
  }
}

}  // namespace platform
