#include "client/ui/ui_tween_animation_controller.h"

#include "platform/device/console.h"
#include "platform/world/type_registry.h"

namespace QVLib {

const platform::Registration<UITweenAnimationController> kUITweenAnimationController(
    "UITweenAnimationController");

void UITweenAnimationController::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("GroupId", &UITweenAnimationController::GroupId)
      .Field("Reverse", &UITweenAnimationController::Reverse)
      .Method("TestPlay", &UITweenAnimationController::TestPlay);
}

void UITweenAnimationController::PlayTweenAnimation(int groupId, bool reverse,
                                                    std::function<void()> onComplete) {
  Gather(platform::Inactive::Include);
  _onComplete = std::move(onComplete);
  _runningGroup = groupId;
  _isRunning = true;
  for (const auto& member : RunningMembers()) member->PlayTween(reverse);
}

void UITweenAnimationController::ResetPosition(int groupId, bool reverse) {
  Gather(platform::Inactive::Skip);
  _runningGroup = groupId;
  _isRunning = false;
  for (const auto& member : RunningMembers()) member->ResetPosition(reverse);
}

void UITweenAnimationController::OnFrame() {
  if (!_isRunning || !_onComplete) return;
  for (const auto& member : RunningMembers()) {
    if (!member->IsComplete) return;
  }
  platform::RunGuarded(std::exchange(_onComplete, nullptr));
  _onComplete = nullptr;
  _isRunning = false;
}

void UITweenAnimationController::Gather(platform::Inactive inactive) {
  if (!_tweenGroup) _tweenGroup = Owner()->ComponentsInTree<UITweenAnimation>(inactive);
}

UITweenAnimationController::Members UITweenAnimationController::RunningMembers() const {
  Members members;
  for (const auto& member : *_tweenGroup) {
    if (member && member->Group == _runningGroup) members.push_back(member);
  }
  return members;
}

}  // namespace QVLib
