/*
 * Moves the object's canvas to the order it is given plus a fixed one from the template: 100 and 5
 * give 105.
 */
#include "client/ui/ui_nested_canvas.h"

#include "platform/ui/canvas.h"
#include "platform/world/type_registry.h"

namespace QVLib {

const platform::Registration<UINestedCanvas> kUINestedCanvas("UINestedCanvas");

void UINestedCanvas::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("OriginalSortingOrder", &UINestedCanvas::OriginalSortingOrder);
}

void UINestedCanvas::UpdateSortingOrder(int offset) {
  if (const auto canvas = Owner()->GetComponent<platform::Canvas>()) {
    // Added in 64 bits, because an overflowing sum of two ints would be undefined.
    canvas->SetSortingOrder(static_cast<int>(int64_t{offset} + OriginalSortingOrder));
  }
}

}  // namespace QVLib
