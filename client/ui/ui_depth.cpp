/*
 * Places an object in the drawing order and reports how high its tree reaches. `SetDepth` prepares
 * the object's own canvas, then passes the same order as an offset to the nested components, which
 * move their own canvases or groups. `MaxSortingOrder` reads the orders that result from the
 * platform's components.
 */
#include "client/ui/ui_depth.h"

#include <algorithm>

#include "client/ui/ui_nested_canvas.h"
#include "client/ui/ui_sorting_group.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sorting_group.h"
#include "platform/world/type_registry.h"

namespace QVLib {

using platform::Canvas;
using platform::Inactive;

const platform::Registration<UIDepth> kUIDepth("UIDepth");

void UIDepth::SetDepth(int sortingOrder) {
  auto canvas = Owner()->GetComponent<Canvas>();
  if (!canvas) {
    canvas = Owner()->AddComponent<Canvas>();
    // An object may hold a raycaster before its canvas; a second one would add nothing.
    Owner()->GetOrAddComponent<platform::Raycaster>();
  }
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayer("UI");
  canvas->SetSortingOrder(sortingOrder);

  // This comes after the object's own canvas is set, because the search includes the object
  // itself: at depth 100, a `UINestedCanvas` here with an original order of 5 moves that canvas to
  // 105.
  for (const auto& nested : Owner()->ComponentsInTree<UINestedCanvas>(Inactive::Include)) {
    nested->UpdateSortingOrder(sortingOrder);
  }
  for (const auto& group : Owner()->ComponentsInTree<UISortingGroup>(Inactive::Include)) {
    group->UpdateSortingOrder(sortingOrder);
  }
}

int UIDepth::MaxSortingOrder() const {
  int highest = 0;
  for (const auto& canvas : Owner()->ComponentsInTree<Canvas>(Inactive::Include)) {
    highest = std::max(highest, canvas->SortingOrder());
  }
  for (const auto& group : Owner()->ComponentsInTree<platform::SortingGroup>(Inactive::Include)) {
    highest = std::max(highest, group->SortingOrder());
  }
  return highest;
}

}  // namespace QVLib
