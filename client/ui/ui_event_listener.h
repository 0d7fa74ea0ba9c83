#pragma once

#include "platform/base/delegate.h"
#include "platform/ui/pointer_event.h"

namespace QVLib::UI {

/// Turns the pointer events on its object into callbacks, which code sets after `Get`. No template
/// fields.
class UIEventListener : public platform::Component,
                        public platform::PressHandler,
                        public platform::ReleaseHandler,
                        public platform::ClickHandler,
                        public platform::HoverHandler {
 public:
  /// Receives the object that carries the listener, not the one under the pointer.
  using BasePointerDelegate = platform::Delegate<void(const platform::Ref<platform::SceneObject>&,
                                                      const platform::PointerEvent&)>;

  /// The object's listener, added when it has none.
  static platform::Ref<UIEventListener> Get(const platform::Ref<platform::SceneObject>& object);

  void HandlePress(const platform::PointerEvent& event) override { OnDown(Owner(), event); }
  void HandleRelease(const platform::PointerEvent& event) override { OnUp(Owner(), event); }
  void HandleClick(const platform::PointerEvent& event) override;
  void HandleEnter(const platform::PointerEvent& event) override { OnEnter(Owner(), event); }
  void HandleLeave(const platform::PointerEvent& event) override { OnExit(Owner(), event); }

  BasePointerDelegate OnClick;
  BasePointerDelegate OnDown;
  BasePointerDelegate OnUp;
  BasePointerDelegate OnEnter;
  BasePointerDelegate OnExit;
  /// Never called: drags go through `UIDragListener`.
  BasePointerDelegate OnDragDelegate;

  /// Follows every `OnClick` of any listener. Its object is null when the click has destroyed it.
  static BasePointerDelegate SharedClickSoundDelegate;
};

}  // namespace QVLib::UI
