#pragma once

#include <glm/common.hpp>

#include <functional>
#include <optional>
#include <type_traits>

#include "platform/stage/curve.h"
#include "platform/world/scene_object.h"

namespace platform {

struct TweenOptions {
  /// Both on the game clock, counted from the next frame on.
  float seconds = 0;
  float delay = 0;
  /// Without keys: a fast start that slows to a stop.
  EasingCurve easing;
  std::function<void()> on_complete;
};

/// Changes properties of components over frames, whether their objects are active or not. A tween
/// whose target is destroyed ends without its callback. Of two on one property, the later one
/// shows. Main thread only.
class Tweens {
 public:
  /// Takes a vector property from the value it has when the delay is over to `goal`.
  template <class Target, class Value>
  static void Start(const Ref<Target>& target, Value (Target::*get)() const,
                    void (Target::*set)(Value), std::type_identity_t<Value> goal,
                    TweenOptions options) {
    Add(*target, std::move(options), [=, start = std::optional<Value>()](float progress) mutable {
      if (!start) start = (*target.*get)();
      (*target.*set)(glm::mix(*start, goal, progress));
    });
  }

  /// The local position, and the local scale.
  static void Move(const Ref<Transform>& target, Vector3 goal, TweenOptions options);
  static void Scale(const Ref<Transform>& target, Vector3 goal, TweenOptions options);

  /// Ends the tweens of the object's transform and components where they are, without callbacks.
  static void Kill(const Ref<SceneObject>& object);

 private:
  static void Add(Component& target, TweenOptions options, std::function<void(float)> apply);
};

}  // namespace platform
