#pragma once

#include "platform/world/component.h"

namespace platform {

/// Stacks what is on and below its object at an order of its own, in the sorting layer of the
/// canvas around it. Template field: "sorting_order", 0 by default.
class SortingGroup final : public Component {
 public:
  static void Describe(Type& type);

  int SortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

 private:
  int sorting_order_ = 0;
};

}  // namespace platform
