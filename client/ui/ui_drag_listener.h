#pragma once

#include "client/ui/ui_event_listener.h"

namespace QVLib::UI {

/// Turns the drag movements on its object into a callback. No template fields.
class UIDragListener : public platform::Component, public platform::DragHandler {
 public:
  /// The object's listener, added when it has none.
  static platform::Ref<UIDragListener> Get(const platform::Ref<platform::SceneObject>& object);

  void HandleDrag(const platform::PointerEvent& event) override { OnDragDelegate(Owner(), event); }

  UIEventListener::BasePointerDelegate OnDragDelegate;
};

}  // namespace QVLib::UI
