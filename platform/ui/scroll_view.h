#pragma once

#include <optional>

#include "platform/ui/pointer_event.h"
#include "platform/ui/rectangle.h"

namespace platform {

/// Shows its descendants only inside its own rectangle, and lets drags move one of them, the
/// content, as far as that has more to show. Content that is smaller rests at the upper left.
///
/// Template fields: "content"; "horizontal" and "vertical", the directions it moves in, both true
/// by default.
class ScrollView final : public Component, public DragHandler {
 public:
  static void Describe(Type& type);

  void HandleBeginDrag(const PointerEvent& event) override;
  void HandleDrag(const PointerEvent& event) override;
  void HandleEndDrag(const PointerEvent& event) override;

 private:
  void OnCreate() override;

  Ref<Rectangle> content_;
  bool horizontal_ = true;
  bool vertical_ = true;
  // During a drag, from the pointer to the content's lower left corner on the screen.
  std::optional<Vector2> grip_;
};

}  // namespace platform
