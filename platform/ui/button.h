#pragma once

#include "platform/base/event.h"
#include "platform/ui/pointer_event.h"

namespace platform {

/// Reports the clicks on its object, and darkens the object's graphic while it is held. No template
/// fields.
class Button : public Component, public PressHandler, public ReleaseHandler, public ClickHandler {
 public:
  Event<>& Clicked() { return clicked_; }

  void HandlePress(const PointerEvent&) override { ShowHeld(true); }
  void HandleRelease(const PointerEvent&) override { ShowHeld(false); }
  void HandleClick(const PointerEvent&) override { clicked_(); }

 protected:
  void OnDisable() override { ShowHeld(false); }

 private:
  void ShowHeld(bool held);

  Event<> clicked_;
};

}  // namespace platform
