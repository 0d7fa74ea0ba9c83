#pragma once

#include "platform/stage/curve.h"
#include "platform/world/object.h"

namespace QVLib {

/// An easing curve and its default duration, as an asset that tweens share:
///
///     {"type": "UIAnimationCurveObject", "_animationCurve": CURVE, "_time": 0.5}
class UIAnimationCurveObject final : public platform::Object {
 public:
  static void Describe(platform::Type& type);

  const platform::EasingCurve& AnimationCurve() const { return _animationCurve; }

  /// In seconds.
  float Time() const { return _time; }

 private:
  platform::EasingCurve _animationCurve;
  float _time = 0;
};

}  // namespace QVLib
