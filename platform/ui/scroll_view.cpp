/*
 * Moves the content with a drag and keeps it within the view. The grip taken at the begin of a
 * drag fixes the content's corner to the pointer until the end.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>

#include "platform/world/type_registry.h"

namespace platform {

const Registration<ScrollView> kScrollView("ScrollView");

void ScrollView::Describe(Type& type) {
  Component::Describe(type);
  type.Field("content", &ScrollView::content_)
      .Field("horizontal", &ScrollView::horizontal_)
      .Field("vertical", &ScrollView::vertical_);
}

void ScrollView::HandleBeginDrag(const PointerEvent& event) {
  // Measured from the press, so the movement before the drag began is made up for.
  if (content_) grip_ = content_->ScreenBounds().Min() - event.press_position;
}

void ScrollView::HandleDrag(const PointerEvent& event) {
  if (!IsLive() || !content_ || !grip_) return;
  const auto rectangle = Rectangle::Of(Owner());
  const Rect view = rectangle->ScreenBounds();
  const Rect content = content_->ScreenBounds();
  const Vector2 wanted = event.position + *grip_;
  const Vector2 lowest = view.Max() - content.Size();

  Vector2 corner = content.Min();
  // The outer bound wins when content is smaller: 60 in a view of 0 to 100 has `lowest` 40, giving
  // x = 0 and y = 40, the upper left.
  if (horizontal_) corner.x = std::min(std::max(wanted.x, lowest.x), view.x);
  if (vertical_) corner.y = std::max(std::min(wanted.y, view.y), lowest.y);
  // The anchored position is in units, so the shift in pixels is converted first.
  const auto from = rectangle->ScreenToLocal(content.Min());
  const auto to = rectangle->ScreenToLocal(corner);
  if (from && to) content_->SetAnchoredPosition(content_->AnchoredPosition() + (*to - *from));
}

void ScrollView::HandleEndDrag(const PointerEvent&) { grip_.reset(); }

void ScrollView::OnCreate() { Rectangle::Of(Owner()); }

}  // namespace platform
