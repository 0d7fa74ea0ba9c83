#include "client/ui/ui_tween_animation.h"

#include "platform/device/console.h"
#include "platform/stage/tweens.h"
#include "platform/world/type_registry.h"

namespace QVLib {

using platform::Rectangle;
using platform::Tweens;

const platform::Registration<UITweenAnimation> kUITweenAnimation("UITweenAnimation");

void UITweenAnimation::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("Curve", &UITweenAnimation::Curve)
      .Field("TweenType", &UITweenAnimation::TweenType)
      .Field("From", &UITweenAnimation::From)
      .Field("To", &UITweenAnimation::To)
      .Field("Delay", &UITweenAnimation::Delay)
      .Field("Group", &UITweenAnimation::Group)
      .Field("ReplaceTime", &UITweenAnimation::ReplaceTime)
      .Field("IsComplete", &UITweenAnimation::IsComplete);
}

void UITweenAnimation::PlayTween(bool reverse, std::function<void()> onComplete) {
  platform::TweenOptions options{.seconds = ReplaceTime, .delay = Delay};
  if (Curve) {
    if (ReplaceTime == 0) options.seconds = Curve->Time();
    options.easing = Curve->AnimationCurve();
  } else {
    platform::Console::Error(Owner()->Path() + ": the tween has no curve");
  }
  options.on_complete = [self = platform::Ref(this), onComplete = std::move(onComplete)] {
    if (self) self->IsComplete = true;
    if (onComplete) onComplete();
  };

  const platform::Vector2 start = reverse ? To : From;
  const platform::Vector2 end = reverse ? From : To;
  IsComplete = false;
  Tweens::Kill(Owner());
  switch (TweenType) {
    case UITweenType::AnchoredPosition:
      Rect()->SetAnchoredPosition(start);
      Tweens::Start(Rect(), &Rectangle::AnchoredPosition, &Rectangle::SetAnchoredPosition, end,
                    std::move(options));
      break;
    case UITweenType::Scale:
      Owner()->Transform()->SetLocalScale({start, 1});
      Tweens::Scale(Owner()->Transform(), {end, 1}, std::move(options));
      break;
    case UITweenType::Size:
      Rect()->SetSize(start);
      Tweens::Start(Rect(), &Rectangle::Size, &Rectangle::SetSize, end, std::move(options));
      break;
  }
}

void UITweenAnimation::ResetPosition(bool reverse) {
  Rect()->SetAnchoredPosition(reverse ? To : From);
}

const platform::Ref<Rectangle>& UITweenAnimation::Rect() {
  if (!_rect) _rect = Rectangle::Of(Owner());
  return _rect;
}

}  // namespace QVLib
