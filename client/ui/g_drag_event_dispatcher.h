#pragma once

#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"

namespace QVLib::UI {

/// Passes the drags on its object to a scroll view. Meanwhile the object's image is no raycast
/// target, so the drag does not end in a click.
///
/// Template field: "anotherScrollRect".
class GDragEventDispatcher : public platform::Component, public platform::DragHandler {
 public:
  static void Describe(platform::Type& type);

  void HandleBeginDrag(const platform::PointerEvent& event) override;
  void HandleDrag(const platform::PointerEvent& event) override;
  void HandleEndDrag(const platform::PointerEvent& event) override;

  platform::Ref<platform::ScrollView> anotherScrollRect;

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void SetDragging(bool dragging);

  platform::Ref<platform::Image> thisRaycast;
  bool isDragging = false;
};

}  // namespace QVLib::UI
