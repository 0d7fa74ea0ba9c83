#pragma once

#include "platform/world/component.h"

namespace QVLib {

/// Keeps the canvas on its object a fixed number of orders above the `UIDepth` around it.
///
/// Template field: "OriginalSortingOrder".
class UINestedCanvas : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  /// Does nothing on an object without a canvas.
  void UpdateSortingOrder(int offset);

  int OriginalSortingOrder = 0;
};

}  // namespace QVLib
