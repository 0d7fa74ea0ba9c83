/*
 * Plays tweens singly and in groups on a stepped clock and checks positions, sizes, scales and
 * callbacks at chosen moments. The three children share one curve asset but differ in kind, delay
 * and duration, so they finish at different times. The controller starts the members of a group
 * and reports once when they are done. Finished callbacks write to one list, which shows their
 * order and any that must not run.
 */
#include "client/ui/ui_tween_animation_controller.h"
#include "tests/support/sandbox.h"

namespace QVLib {
namespace {

using platform::Rectangle;
using platform::Ref;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

class UITweens : public support::Sandbox {
 protected:
  UITweens() {
    // Half a second, with a quarter of the way done at half time.
    support::WriteFile(App("Resources/ease.asset"),
                       R"({"type": "UIAnimationCurveObject", "_time": 0.5,
      "_animationCurve": [{"time": 0, "value": 0, "out": 0}, {"time": 1, "value": 1, "in": 2}]})");
    // "slide" waits 0.25 seconds and is done after 0.75, "grow" replaces the curve's time by 2
    // seconds, and "pop" takes the plain half second. "grow" starts inactive and must run all the
    // same.
    root = Build(
        R"({"name": "ui", "components": [{"type": "UITweenAnimationController", "GroupId": 3}],
     "children": [
      {"name": "slide", "components": [{"type": "Rectangle"}, {"type": "UITweenAnimation", "Group": 2,
        "Curve": {"asset": "ease.asset"}, "From": [-8, 4], "To": [0, 4], "Delay": 0.25}]},
      {"name": "grow", "active": false, "components": [{"type": "Rectangle"}, {"type": "UITweenAnimation",
        "Group": 2, "Curve": {"asset": "ease.asset"}, "TweenType": 2, "From": [4, 4], "To": [8, 12], "ReplaceTime": 2}]},
      {"name": "pop", "components": [{"type": "Rectangle"}, {"type": "UITweenAnimation", "Group": 3,
        "Curve": {"asset": "ease.asset"}, "TweenType": 1, "From": [0.5, 0.5], "To": [1, 1]}]}]})");
    controller = root->GetComponent<UITweenAnimationController>();
  }

  Ref<SceneObject> Child(std::string_view name) { return root->Transform()->Find(name)->Owner(); }
  Ref<UITweenAnimation> Tween(std::string_view name) {
    return Child(name)->GetComponent<UITweenAnimation>();
  }
  Ref<Rectangle> Rect(std::string_view name) { return Rectangle::Of(Child(name)); }

  std::function<void()> Noting(std::string name) {
    return [=, this] { calls.push_back(name); };
  }

  Ref<SceneObject> root;
  Ref<UITweenAnimationController> controller;
  support::Lines calls;
};

TEST_F(UITweens, EachKindJumpsToItsStartAndFollowsTheCurve) {
  for (const char* name : {"slide", "grow"}) Tween(name)->PlayTween(false, Noting(name));
  // The flag has to be set before the callback runs, otherwise "early" is noted.
  Tween("pop")->PlayTween(true,
                          [&] { calls.push_back(Tween("pop")->IsComplete ? "pop" : "early"); });
  EXPECT_EQ(Rect("slide")->AnchoredPosition(), Vector2(-8, 4));
  Step(1, 0.25);
  // The first argument was true, so this tween runs backwards from 1 to 0.5. At half time a
  // quarter is done: 1 - 0.5 * 0.25 = 0.875.
  EXPECT_EQ(Child("pop")->Transform()->LocalScale(), Vector3(0.875, 0.875, 1));
  Step(1, 0.25);
  // After its delay "slide" is at half time: -8 + 8 * 0.25 = -6.
  EXPECT_EQ(Rect("slide")->AnchoredPosition(), Vector2(-6, 4));
  Step(2, 0.25);
  // One of its two seconds has passed, so "grow" has a quarter of the way behind it: 4 + 1 and 4 +
  // 8 / 4.
  EXPECT_EQ(Rect("grow")->Size(), Vector2(5, 6));
  EXPECT_THAT(calls, ElementsAre("pop", "slide"));
  Step(4, 0.25);
  EXPECT_EQ(Rect("grow")->Size(), Vector2(8, 12));
  EXPECT_THAT(calls, ElementsAre("pop", "slide", "grow"));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(UITweens, ATweenStopsTheOthersOfItsElementAndEndsEvenWithoutACurve) {
  Tween("pop")->PlayTween(false, Noting("stopped"));
  // A second tween on the same element stops the first, which then neither completes nor calls
  // back. Lacking a curve, the new one logs a line, still arrives at its target and reports.
  const auto second = Child("pop")->AddComponent<UITweenAnimation>();
  second->To = {3, 3};
  second->PlayTween(false, Noting("second"));
  Step(2, 1);
  EXPECT_FALSE(Tween("pop")->IsComplete);
  EXPECT_EQ(Rect("pop")->AnchoredPosition(), Vector2(3, 3));
  EXPECT_THAT(calls, ElementsAre("second"));
  EXPECT_THAT(Errors(), ElementsAre("ui/pop: the tween has no curve"));
}

TEST_F(UITweens, AGroupReportsOnceAfterItsLastMemberToTheLatestCallback) {
  controller->PlayTweenAnimation(2, false, Noting("replaced"));
  // Sixty-four characters keep the name on the heap, so reading it after the nested call shows
  // whether the running callback is still alive.
  controller->PlayTweenAnimation(2, false, [&, name = std::string(64, 'x')] {
    // The tweens of group 3 do start here, but the callback given for them is never called: after
    // they finish, the list still holds just "x".
    controller->PlayTweenAnimation(3, false, Noting("dropped"));
    calls.push_back(name.substr(63));
  });
  // Four steps make the 2 seconds that "grow" needs; the report of the group follows in the step
  // after.
  Step(4, 0.5);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_FALSE(Tween("pop")->IsComplete);
  Step(1, 0.5);
  EXPECT_THAT(calls, ElementsAre("x"));
  Step(4, 0.5);
  EXPECT_TRUE(Tween("pop")->IsComplete);
  EXPECT_THAT(calls, ElementsAre("x"));
}

TEST_F(UITweens, AGroupDoesNotWaitForMembersThatAreNotThere) {
  controller->PlayTweenAnimation(9, false, Noting("empty"));
  // A group without members still reports, one step later.
  Step();
  controller->PlayTweenAnimation(2, false, Noting("rest"));
  // With "grow" destroyed, the group waits for "slide" alone, which needs 0.75 seconds.
  Child("grow")->Destroy();
  Step(2, 0.75);
  EXPECT_THAT(calls, ElementsAre("empty", "rest"));
}

TEST_F(UITweens, AResetSetsPositionsSilencesTheCallbackAndGathersOnlyActiveMembers) {
  controller->ResetPosition(3, true);
  // The reset writes the end value (1, 1) as a position, although this tween changes the scale.
  EXPECT_EQ(Rect("pop")->AnchoredPosition(), Vector2(1, 1));
  Child("grow")->SetActive(true);
  controller->PlayTweenAnimation(2, false, Noting("silenced"));
  controller->ResetPosition(2, false);
  Step(4, 1);
  // The size is still 0, so after the reset "grow" was not even set to its start of 4 by 4.
  EXPECT_EQ(Rect("grow")->Size(), Vector2(0));
  EXPECT_THAT(calls, IsEmpty());

  // The message plays the controller's own group, which is 3 and holds "pop".
  root->SendMessage("TestPlay");
  Step(1, 1);
  EXPECT_TRUE(Tween("pop")->IsComplete);
}

}  // namespace
}  // namespace QVLib
