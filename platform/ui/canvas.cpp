/*
 * Finds the canvas that an object belongs to, scales a root canvas to the screen and keeps the
 * sorting layer as an index into a table of names. The searches climb the transforms from child to
 * parent.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <stdexcept>

#include "platform/device/device.h"
#include "platform/ui/rectangle.h"
#include "platform/world/type_registry.h"

namespace platform {
namespace {

// In stacking order, since a name's position is its rank: "UI" is 1 and lies above "Default", 0.
constexpr std::array<std::string_view, 2> kSortingLayers{"Default", "UI"};

}  // namespace

const Registration<Canvas> kCanvas("Canvas");
const Registration<Raycaster> kRaycaster("Raycaster");

void Canvas::Describe(Type& type) {
  Component::Describe(type);
  // "sorting_layer" goes through the setter, so a template's name is checked and turned into its
  // index.
  type.Field("reference_size", &Canvas::reference_size_)
      .Field("override_sorting", &Canvas::override_sorting_)
      .Field("sorting_layer", &Canvas::SetSortingLayer)
      .Field("sorting_order", &Canvas::sorting_order_)
      .Field("fallback_fonts", &Canvas::fallback_fonts_);
}

Ref<Canvas> Canvas::Around(const Ref<SceneObject>& object) {
  for (const Transform* at = object->Transform().Get(); at; at = at->Parent().Get()) {
    if (auto canvas = at->Owner()->GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

Ref<Canvas> Canvas::Enclosing() const {
  // Starts at the parent, or the canvas would find itself.
  const Ref<Transform>& parent = Owner()->Transform()->Parent();
  return parent ? Around(parent->Owner()) : nullptr;
}

float Canvas::ScreenScale() const {
  const Vector2 needed = reference_size_ / Vector2(Device::Current().screen_size);
  // The tighter side decides: 1000 x 500 units on a 2000 x 2000 screen need 0.5 and 0.25, so a
  // unit is 2 pixels.
  const float units_to_a_pixel = std::max(needed.x, needed.y);
  return units_to_a_pixel > 0 ? 1 / units_to_a_pixel : 1;
}

std::string Canvas::SortingLayer() const { return std::string(kSortingLayers[sorting_layer_]); }

void Canvas::SetSortingLayer(const std::string& name) {
  const auto found = std::find(kSortingLayers.begin(), kSortingLayers.end(), name);
  if (found == kSortingLayers.end()) throw std::invalid_argument("no sorting layer " + name);
  sorting_layer_ = static_cast<int>(found - kSortingLayers.begin());
}

void Canvas::OnCreate() { Rectangle::Of(Owner()); }

}  // namespace platform
