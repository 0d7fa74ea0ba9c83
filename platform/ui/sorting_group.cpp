/*
 * Registers the component under its template name and adds its one field to those of the base.
 */
#include "platform/ui/sorting_group.h"

#include "platform/world/type_registry.h"

namespace platform {

const Registration<SortingGroup> kSortingGroup("SortingGroup");

void SortingGroup::Describe(Type& type) {
  Component::Describe(type);
  type.Field("sorting_order", &SortingGroup::sorting_order_);
}

}  // namespace platform
