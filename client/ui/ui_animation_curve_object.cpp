/*
 * Registers the easing curve asset by name and binds its curve and duration to the fields that an
 * asset file fills.
 */
#include "client/ui/ui_animation_curve_object.h"

#include "platform/world/type_registry.h"

namespace QVLib {

const platform::Registration<UIAnimationCurveObject> kUIAnimationCurveObject(
    "UIAnimationCurveObject");

void UIAnimationCurveObject::Describe(platform::Type& type) {
  type.Field("_animationCurve", &UIAnimationCurveObject::_animationCurve)
      .Field("_time", &UIAnimationCurveObject::_time);
}

}  // namespace QVLib
