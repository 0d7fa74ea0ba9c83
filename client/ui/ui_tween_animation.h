#pragma once

#include <functional>

#include "client/ui/ui_animation_curve_object.h"
#include "platform/ui/rectangle.h"

namespace QVLib {

/// Moves, scales or resizes its UI element between two values.
class UITweenAnimation final : public platform::Component {
 public:
  enum class UITweenType { AnchoredPosition = 0, Scale = 1, Size = 2 };

  static void Describe(platform::Type& type);

  /// Jumps to the start value at once and stops every other tween of the element, which then never
  /// completes. A missing `Curve` is an error line; the tween then takes `ReplaceTime`, with the
  /// default easing.
  void PlayTween(bool reverse, std::function<void()> onComplete = {});

  /// Sets the anchored position to the start value, whatever the `TweenType`.
  void ResetPosition(bool reverse);

  platform::Ref<UIAnimationCurveObject> Curve;
  UITweenType TweenType = UITweenType::AnchoredPosition;
  platform::Vector2 From{0};
  platform::Vector2 To{0};
  float Delay = 0;
  /// For `UITweenAnimationController`.
  int Group = 0;
  /// The duration in seconds; 0 takes the curve's.
  float ReplaceTime = 0;
  bool IsComplete = false;

 private:
  const platform::Ref<platform::Rectangle>& Rect();

  platform::Ref<platform::Rectangle> _rect;
};

}  // namespace QVLib
