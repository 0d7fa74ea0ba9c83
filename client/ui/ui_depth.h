#pragma once

#include "platform/world/component.h"

namespace QVLib {

/// Stacks a window or panel among the others, keeping the order of what is nested in it. No
/// template fields.
class UIDepth : public platform::Component {
 public:
  /// Makes the object a canvas with its own sorting in the layer "UI", and moves every
  /// `UINestedCanvas` and `UISortingGroup` on and below it, active or not, along.
  void SetDepth(int sortingOrder);

  /// The highest order of the canvases and sorting groups on and below the object; at least 0.
  int MaxSortingOrder() const;
};

}  // namespace QVLib
