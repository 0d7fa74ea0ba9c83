/*
 * Computes a circle around a target image in a canvas's coordinates and writes its centre and
 * radius to the material of the image on this object. `PlayGuiderAnimation` sets both, while
 * `SetSilder` changes only the radius in the material and leaves `diameter` as it was.
 */
#include "client/ui/ui_guider.h"

#include <glm/geometric.hpp>

#include "platform/device/console.h"
#include "platform/world/type_registry.h"

using platform::Ref;
using platform::Vector2;
using platform::Vector3;

const platform::Registration<UIGuider> kUIGuider("UIGuider");

void UIGuider::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("target", &UIGuider::target);
}

void UIGuider::PlayGuiderAnimation(const Ref<platform::Canvas>& canvas,
                                   const Ref<platform::Image>& targetBtn) {
  target = targetBtn;
  // The target is stored before the checks, so it stays set even when the canvas or the material
  // is missing.
  if (!target) return ReportMissing("target image");
  if (!canvas) return ReportMissing("canvas");

  const auto corners = target->Rectangle()->WorldCorners();
  // Corners 0 and 2 lie opposite each other. A target of 60 by 80 has a diagonal of 100 and gets a
  // radius of 50, so the circle runs through its corners.
  diameter =
      glm::distance(WordToCanvasPos(*canvas, corners[0]), WordToCanvasPos(*canvas, corners[2])) / 2;
  // The middle of the diagonal is the middle of the target, however that is turned.
  const Vector2 center = WordToCanvasPos(*canvas, (corners[0] + corners[2]) / 2.f);
  if (const auto material = FetchMaterial()) {
    material->SetVector("_Center", {center, 0, 0});
    material->SetFloat("_Silder", diameter);
  }
}

void UIGuider::SetSilder(float value) {
  if (const auto material = FetchMaterial()) material->SetFloat("_Silder", value);
}

Vector2 UIGuider::WordToCanvasPos(const platform::Canvas& canvas, Vector3 world) {
  // A point that cannot be converted becomes the canvas's local origin.
  return platform::Rectangle::Of(canvas.Owner())->ScreenToLocal(world).value_or(Vector2(0));
}

Ref<platform::Material> UIGuider::FetchMaterial() const {
  const auto image = Owner()->GetComponent<platform::Image>();
  if (image && image->Material()) return image->Material();
  ReportMissing(image ? "material" : "image");
  return nullptr;
}

void UIGuider::ReportMissing(const std::string& what) const {
  platform::Console::Error(Owner()->Path() + ": UIGuider has no " + what);
}
