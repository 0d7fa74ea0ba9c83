/*
 * Finds or adds an object's listener, and on a click runs its own callback before the one shared
 * by all listeners.
 */
#include "client/ui/ui_event_listener.h"

#include "platform/world/type_registry.h"

namespace QVLib::UI {

using platform::Ref;

const platform::Registration<UIEventListener> kUIEventListener("UIEventListener");

UIEventListener::BasePointerDelegate UIEventListener::SharedClickSoundDelegate;

Ref<UIEventListener> UIEventListener::Get(const Ref<platform::SceneObject>& object) {
  return object->GetOrAddComponent<UIEventListener>();
}

void UIEventListener::HandleClick(const platform::PointerEvent& event) {
  // Without its own callback, a click skips the shared one too.
  if (!OnClick) return;
  OnClick(Owner(), event);
  SharedClickSoundDelegate(Owner(), event);
}

}  // namespace QVLib::UI
