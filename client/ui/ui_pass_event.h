#pragma once

#include <functional>

#include "platform/ui/pointer_event.h"

/// The kind of a tutorial step.
enum class GuiderType {
  DIALOG = 1,
  CLICK_PERMIEAT = 2,
  CLICK_SPECIAL = 3,
  MODULE_GUIDER = 4,
  SPE_SOFT_GUIDER = 5,
  MODULE_CLICK_PERMIEAT = 6,
};

namespace ZR {

/// Receives the clicks on the tutorial's overlay, and swallows all but those that the current step
/// lets through to one object. No template fields.
class UIPassEvent : public platform::Component, public platform::ClickHandler {
 public:
  /// With the two `PERMIEAT` types, a click over `passObj` runs `onClick` and then reaches the
  /// object; with `CLICK_SPECIAL`, `onClick` takes the click's place when there is one. The other
  /// types pass nothing, and a value that is no type keeps the previous way of passing.
  void SetPassType(GuiderType gType, platform::Ref<platform::SceneObject> passObj,
                   std::function<void()> onClick);

  /// Passes the event on when the allowed object is the next thing under the pointer.
  template <class T>
  void PassEvent(const platform::PointerEvent& data, platform::PointerEventKind<T> function) {
    platform::Dispatch(Admit(data), function, data);
  }

  void HandleClick(const platform::PointerEvent& event) override;

 private:
  /// Runs the step's action when it is due, and answers the object that gets the event, if any.
  platform::Ref<platform::SceneObject> Admit(const platform::PointerEvent& data);

  std::function<void()> _onClick;
  platform::Ref<platform::SceneObject> _uniquePassObj;
  bool _enablePass = false;
  bool _enableSpecialAction = false;
};

}  // namespace ZR
