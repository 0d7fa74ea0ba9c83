/*
 * Keeps one pen that all the static calls share, and collects shapes while it points at a list.
 * `Record` lends each live source a fresh pen, and `Draw` stamps each shape with the colour and
 * matrix of that moment.
 */
#include "platform/stage/gizmo_pen.h"

#include "platform/base/immortal.h"
#include "platform/device/console.h"
#include "platform/world/scene_object.h"

namespace platform {
namespace {

struct Pen {
  Color color = kWhite;
  Matrix4 matrix{1};
  std::vector<GizmoMark>* marks = nullptr;
};

}  // namespace

Color GizmoPen::Color() { return Immortal<Pen>().color; }

void GizmoPen::SetColor(platform::Color color) { Immortal<Pen>().color = color; }

Matrix4 GizmoPen::Matrix() { return Immortal<Pen>().matrix; }

void GizmoPen::SetMatrix(const Matrix4& matrix) { Immortal<Pen>().matrix = matrix; }

void GizmoPen::Draw(GizmoShape shape) {
  const Pen& pen = Immortal<Pen>();
  if (pen.marks) pen.marks->push_back({std::move(shape), pen.color, pen.matrix});
}

std::vector<GizmoMark> GizmoPen::Record() {
  std::vector<GizmoMark> marks;
  for (const auto& component : SceneObject::FindComponents<Component>()) {
    // A cast across to the second base, null for a component that draws no helper shapes.
    auto* const source = dynamic_cast<GizmoSource*>(component.Get());
    if (!source || !component->IsLive()) continue;
    // Swapped for each source, so that colours and matrices set by one reach neither the next nor
    // the caller.
    const Pen outer = std::exchange(Immortal<Pen>(), {.marks = &marks});
    RunGuarded([&] { source->OnGizmos(); });
    Immortal<Pen>() = outer;
  }
  return marks;
}

}  // namespace platform
