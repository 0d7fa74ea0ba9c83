/*
 * Walks the scene tree from its roots and lists the live graphics under canvases in drawing order.
 * `Collect` hands a `Placement` down the tree, and a stable sort by depth then settles the order.
 * `Raycast` filters that same list and reverses it, so what is drawn last is hit first.
 */
#include "platform/ui/graphic_stack.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sorting_group.h"

namespace platform {
namespace {

template <class T>
Ref<T> Live(const Ref<SceneObject>& object) {
  const auto component = object->GetComponent<T>();
  return component && component->IsLive() ? component : nullptr;
}

// `placement` is taken by value: what an object changes reaches its descendants but not its
// siblings.
void Collect(const Ref<SceneObject>& object, Placement placement,
             std::vector<StackedGraphic>& stack) {
  if (!object->IsActive()) return;
  if (const auto canvas = object->GetComponent<Canvas>()) {
    if (!canvas->IsLive()) return;
    if (!placement.canvas) placement.root_canvas = canvas;
    // A nested canvas without override keeps the depth it inherited.
    if (!placement.canvas || canvas->OverrideSorting()) {
      placement.depth = {canvas->SortingLayerRank(), canvas->SortingOrder()};
    }
    placement.canvas = canvas;
  }
  if (placement.canvas) {
    if (const auto group = Live<SortingGroup>(object))
      placement.depth.second = group->SortingOrder();
    // Pushed before the clip narrows, so a scroll view's own graphic is not cut by its own
    // rectangle.
    if (const auto graphic = Live<Graphic>(object)) stack.push_back({graphic, placement});
    if (object->GetComponent<ScrollView>()) {
      placement.clip = placement.clip.Overlap(Rectangle::Of(object)->ScreenBounds());
    }
  }
  for (const auto& child : object->Transform()->Children())
    Collect(child->Owner(), placement, stack);
}

bool IsHit(const Graphic& graphic, const Placement& placement, Vector2 point) {
  if (!graphic.RaycastTarget() || !placement.clip.Contains(point) ||
      !Live<Raycaster>(placement.canvas->Owner())) {
    return false;
  }
  const auto rectangle = graphic.Rectangle();
  const auto local = rectangle->ScreenToLocal(point);
  return local && rectangle->LocalRect().Contains(*local);
}

}  // namespace

std::vector<StackedGraphic> StackGraphics() {
  const Rect screen = Rect::Between(Vector2(0), Device::Current().screen_size);
  std::vector<StackedGraphic> stack;
  for (const auto& root : SceneObject::Roots()) Collect(root, {.clip = screen}, stack);
  // Layers compare before orders: (0, 5) lies behind (1, -3). Stability keeps tree order among
  // equals, so children cover their parent.
  std::stable_sort(stack.begin(), stack.end(), [](const auto& a, const auto& b) {
    return a.placement.depth < b.placement.depth;
  });
  return stack;
}

std::vector<Ref<SceneObject>> Raycast(Vector2 point) {
  std::vector<Ref<SceneObject>> hits;
  for (const auto& [graphic, placement] : StackGraphics()) {
    if (IsHit(*graphic, placement, point)) hits.push_back(graphic->Owner());
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace platform
