#pragma once

#include "platform/world/component.h"

/// Keeps the sorting group on its object a fixed number of orders above the `UIDepth` around it.
///
/// Template field: "OriginalSortingOrder".
class UISortingGroup : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  /// Does nothing on an object without a sorting group.
  void UpdateSortingOrder(int offset);

  /// Sets both `OriginalSortingOrder` and the group's order; a missing group is an error line.
  void SetOriginSortingOrder(int order);

  int OriginalSortingOrder = 0;
};
