/*
 * Passes the drags on its element to another scroll rect, and keeps the element's own image from
 * being hit while a drag lasts. SetDragging ties the flag and the image together, so both change
 * in one place.
 */
#include "client/ui/g_drag_event_dispatcher.h"

#include "platform/world/type_registry.h"

namespace QVLib::UI {

const platform::Registration<GDragEventDispatcher> kGDragEventDispatcher("GDragEventDispatcher");

void GDragEventDispatcher::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("anotherScrollRect", &GDragEventDispatcher::anotherScrollRect);
}

void GDragEventDispatcher::HandleBeginDrag(const platform::PointerEvent& event) {
  if (anotherScrollRect) anotherScrollRect->HandleBeginDrag(event);
  SetDragging(true);
}

void GDragEventDispatcher::HandleDrag(const platform::PointerEvent& event) {
  if (anotherScrollRect) anotherScrollRect->HandleDrag(event);
}

void GDragEventDispatcher::HandleEndDrag(const platform::PointerEvent& event) {
  if (anotherScrollRect) anotherScrollRect->HandleEndDrag(event);
  SetDragging(false);
}

void GDragEventDispatcher::OnStart() {
  // Without another rect the image is not fetched, and SetDragging then changes only the flag.
  if (anotherScrollRect) thisRaycast = Owner()->GetComponent<platform::Image>();
}

// An element that is hidden in mid-drag never hears of the drag's end, and could not be hit again.
void GDragEventDispatcher::OnDisable() {
  // The check leaves the image's raycast setting alone when no drag is under way.
  if (isDragging) SetDragging(false);
}

void GDragEventDispatcher::SetDragging(bool dragging) {
  isDragging = dragging;
  if (thisRaycast) thisRaycast->SetRaycastTarget(!dragging);
}

}  // namespace QVLib::UI
