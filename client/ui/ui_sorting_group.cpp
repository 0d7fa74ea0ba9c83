#include "client/ui/ui_sorting_group.h"

#include "platform/device/console.h"
#include "platform/ui/sorting_group.h"
#include "platform/world/scene_object.h"
#include "platform/world/type_registry.h"

const platform::Registration<UISortingGroup> kUISortingGroup("UISortingGroup");

void UISortingGroup::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("OriginalSortingOrder", &UISortingGroup::OriginalSortingOrder);
}

void UISortingGroup::UpdateSortingOrder(int offset) {
  if (const auto group = Owner()->GetComponent<platform::SortingGroup>()) {
    group->SetSortingOrder(static_cast<int>(int64_t{offset} + OriginalSortingOrder));
  }
}

void UISortingGroup::SetOriginSortingOrder(int order) {
  OriginalSortingOrder = order;
  if (const auto group = Owner()->GetComponent<platform::SortingGroup>()) {
    group->SetSortingOrder(order);
  } else {
    platform::Console::Error(Owner()->Path() + ": UISortingGroup has no sorting group");
  }
}
