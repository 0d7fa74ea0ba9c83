/*
 * Keeps the tweens in one list and advances them once a frame. `Start` wraps getter, setter and
 * goal in a function of progress, `Add` queues it with its own stopwatch, and `AdvanceTweens`
 * calls it until it arrives. Ending a tween only marks it; the sweep after the pass removes it.
 */
#include "platform/stage/tweens.h"

#include <deque>

#include "platform/base/immortal.h"
#include "platform/device/console.h"
#include "platform/stage/stopwatch.h"
#include "platform/world/frame.h"

namespace platform {
namespace {

struct Tween {
  bool IsRunning() const { return !ended && target; }

  Ref<Component> target;
  TweenOptions options;
  std::function<void(float)> apply;
  Stopwatch age;
  bool ended = false;
};

// A deque, so that a callback can start tweens without moving the one that called it.
std::deque<Tween>& AllTweens() { return Immortal<std::deque<Tween>>(); }

float Ease(const EasingCurve& easing, float time) {
  return easing.IsEmpty() ? time * (2 - time) : easing.At(time);
}

void Advance(Tween& tween) {
  if (!tween.IsRunning() || !tween.age.Tick()) return;
  const TweenOptions& options = tween.options;
  const auto moving_for = static_cast<float>(tween.age.Seconds() - options.delay);
  if (moving_for < 0) return;
  // Tested before dividing, so a tween of 0 seconds arrives at once. With delay 1 and seconds 2,
  // an age of 2 gives 0.5, which eases to 0.75 without keys.
  const bool arrived = moving_for >= options.seconds;
  try {
    tween.apply(Ease(options.easing, arrived ? 1 : moving_for / options.seconds));
  } catch (...) {
    // A tween that throws is not tried again in the next frame.
    tween.ended = true;
    throw;
  }
  // `apply` may have killed this tween or destroyed its target, and then the callback must not
  // run.
  if (!arrived || !tween.IsRunning()) return;
  tween.ended = true;
  if (options.on_complete) options.on_complete();
}

void AdvanceTweens() {
  auto& tweens = AllTweens();
  // By index, with the size read anew, because a callback that adds a tween invalidates a deque's
  // iterators.
  for (size_t i = 0; i < tweens.size(); ++i) RunGuarded([&] { Advance(tweens[i]); });
  // The ended ones go only once the list is whole again: what their callbacks hold may start more.
  auto swept = std::exchange(tweens, {});
  for (Tween& tween : swept) {
    if (tween.IsRunning()) tweens.push_back(std::move(tween));
  }
}

const FrameTask kAdvanceTweens(FrameStep::Tweens, AdvanceTweens);

}  // namespace

void Tweens::Move(const Ref<Transform>& target, Vector3 goal, TweenOptions options) {
  Start(target, &Transform::LocalPosition, &Transform::SetLocalPosition, goal, std::move(options));
}

void Tweens::Scale(const Ref<Transform>& target, Vector3 goal, TweenOptions options) {
  Start(target, &Transform::LocalScale, &Transform::SetLocalScale, goal, std::move(options));
}

void Tweens::Kill(const Ref<SceneObject>& object) {
  for (Tween& tween : AllTweens()) {
    if (tween.target && tween.target->Owner() == object) tween.ended = true;
  }
}

void Tweens::Add(Component& target, TweenOptions options, std::function<void(float)> apply) {
  AllTweens().push_back({Ref(&target), std::move(options), std::move(apply)});
}

}  // namespace platform
