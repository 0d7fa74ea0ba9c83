/*
 * Decides whether a click on this object may go on to one chosen object. `SetPassType` stores that
 * object, a callback and two flags that follow from the guide type, and `HandleClick` does nothing
 * unless passing is enabled.
 */
#include "client/ui/ui_pass_event.h"

#include "platform/ui/graphic_stack.h"
#include "platform/world/type_registry.h"

namespace ZR {

using platform::Ref;
using platform::SceneObject;

const platform::Registration<UIPassEvent> kUIPassEvent("UIPassEvent");

void UIPassEvent::SetPassType(GuiderType gType, Ref<SceneObject> passObj,
                              std::function<void()> onClick) {
  _onClick = std::move(onClick);
  _uniquePassObj = std::move(passObj);
  // A type out of range keeps the earlier flags, though the callback and object are already
  // replaced.
  if (gType < GuiderType::DIALOG || gType > GuiderType::MODULE_CLICK_PERMIEAT) return;
  _enableSpecialAction = gType == GuiderType::CLICK_SPECIAL;
  _enablePass = _enableSpecialAction || gType == GuiderType::CLICK_PERMIEAT ||
                gType == GuiderType::MODULE_CLICK_PERMIEAT;
}

void UIPassEvent::HandleClick(const platform::PointerEvent& event) {
  if (_enablePass) PassEvent(event, &ClickHandler::HandleClick);
}

Ref<SceneObject> UIPassEvent::Admit(const platform::PointerEvent& data) {
  auto hits = platform::Raycast(data.position);
  // With the object that was hit taken out, the chosen one must be the frontmost of the rest.
  std::erase(hits, data.hit);
  if (hits.empty() || hits.front() != _uniquePassObj) return nullptr;

  // The action usually sets up the next step, so this one's settings are read first.
  const auto action = _onClick;
  const bool replacesClick = _enableSpecialAction && action;
  if (action) action();
  // Under `CLICK_SPECIAL`, a callback stands in for the click, so no object is returned.
  return replacesClick ? nullptr : hits.front();
}

}  // namespace ZR
