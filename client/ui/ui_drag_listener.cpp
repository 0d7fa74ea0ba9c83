/*
 * Registers the drag listener and finds or adds it, so repeated `Get` calls share one listener and
 * its callback.
 */
#include "client/ui/ui_drag_listener.h"

#include "platform/world/type_registry.h"

namespace QVLib::UI {

using platform::Ref;

const platform::Registration<UIDragListener> kUIDragListener("UIDragListener");

Ref<UIDragListener> UIDragListener::Get(const Ref<platform::SceneObject>& object) {
  return object->GetOrAddComponent<UIDragListener>();
}

}  // namespace QVLib::UI
