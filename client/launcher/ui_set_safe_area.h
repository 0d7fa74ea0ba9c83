#pragma once

#include "client/ui/ui_tween_animation.h"

/// On its first frame, moves a rectangle and both ends of a tween down by the screen's height that
/// lies outside the safe area. Either may be unset.
class UISetSafeArea final : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  /// Every call moves them again.
  void SetSafeArea();

 protected:
  void OnStart() override { SetSafeArea(); }

 private:
  platform::Ref<platform::Rectangle> _target;
  platform::Ref<QVLib::UITweenAnimation> _tween;
};
