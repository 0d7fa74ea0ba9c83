#include "client/launcher/ui_set_safe_area.h"

#include "platform/device/device.h"
#include "platform/world/type_registry.h"

namespace {

// The layout is this many units high, and more on a screen over twice as tall as it is wide.
constexpr float kLayoutHeight = 1440;

}  // namespace

const platform::Registration<UISetSafeArea> kUISetSafeArea("UISetSafeArea");

void UISetSafeArea::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("_target", &UISetSafeArea::_target).Field("_tween", &UISetSafeArea::_tween);
}

void UISetSafeArea::SetSafeArea() {
  const auto& device = platform::Device::Current();
  const platform::Vector2 screen(device.screen_size);
  const float safeHeight = device.SafeArea().height;
  if (safeHeight >= screen.y) return;

  const float tallness = screen.y / screen.x;
  const float stretch = tallness > 2 ? tallness * 0.5f : 1;
  const platform::Vector2 shift(0, (safeHeight - screen.y) * kLayoutHeight * stretch / screen.y);
  if (_target) _target->SetAnchoredPosition(_target->AnchoredPosition() + shift);
  if (_tween) {
    _tween->From += shift;
    _tween->To += shift;
  }
}
