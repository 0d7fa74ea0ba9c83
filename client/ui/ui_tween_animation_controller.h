#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "client/ui/ui_tween_animation.h"

namespace QVLib {

/// Plays the tweens on and below its object by groups. It gathers them once: with the inactive ones
/// if `PlayTweenAnimation` comes first, without them if `ResetPosition` does.
class UITweenAnimationController final : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  /// Calls back in the frame after the group's last tween has completed; destroyed ones do not
  /// count. A later play replaces the callback, and one that is passed from inside a callback is
  /// dropped.
  void PlayTweenAnimation(int groupId, bool reverse, std::function<void()> onComplete = {});

  /// Also stops waiting for the group that is playing.
  void ResetPosition(int groupId, bool reverse);

  /// What the message "TestPlay" plays.
  int GroupId = 0;
  bool Reverse = false;

 protected:
  void OnFrame() override;

 private:
  using Members = std::vector<platform::Ref<UITweenAnimation>>;

  void TestPlay() { PlayTweenAnimation(GroupId, Reverse); }
  void Gather(platform::Inactive inactive);
  Members RunningMembers() const;

  std::optional<Members> _tweenGroup;
  std::function<void()> _onComplete;
  int _runningGroup = 0;
  bool _isRunning = false;
};

}  // namespace QVLib
