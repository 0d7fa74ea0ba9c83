/*
 * Checks easing curves by themselves, then tweens that lead a value to its target over frames of
 * fixed length. A tween reads and writes its value through a getter and a setter and calls a
 * handler at its end. The tests compare values midway, collect finished names in `done`, and end
 * tweens early by killing, destroying or throwing.
 */
#include "platform/stage/tweens.h"

#include "platform/world/clock.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

EasingCurve ReadCurve(std::string_view text) {
  EasingCurve curve;
  FromJson(Json::Parse(text), curve);
  return curve;
}

TEST(Curves, RunStraightOrAlongTheirSlopesAndStayLevelOutside) {
  // Of the two keys at time 2 the later one counts at that very time, so At(2) is 0. On the line
  // before it, At(1.25) is 2 + 0.25 * 2 = 2.5.
  const EasingCurve curve = ReadCurve(R"([{"time": 1, "value": 2}, {"time": 2, "value": 4},
    {"time": 2, "value": 0, "out": 0}, {"time": 4, "value": 4, "in": 4}])");
  // A line, a jump, and the parabola (time - 2)².
  const std::pair<float, float> cases[] = {{0, 2},      {1.25, 2.5}, {2, 0}, {2.5, 0.25},
                                           {3.5, 2.25}, {4, 4},      {9, 4}};
  for (const auto& [time, value] : cases) EXPECT_FLOAT_EQ(curve.At(time), value) << time;
  // Keys must not go back in time.
  EXPECT_THROW(ReadCurve(R"([{"time": 1}, {"time": 0}])"), JsonError);
}

class Panel : public Component {
 public:
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) {
    // Gives the tests a setter that can throw in the middle of a tween.
    if (size.x < 0) throw std::invalid_argument("negative");
    size_ = size;
  }

 private:
  Vector2 size_{0};
};

class Tweening : public support::Sandbox {
 protected:
  std::function<void()> Noting(std::string name) {
    return [=, this] { done.push_back(name); };
  }

  Ref<SceneObject> object = SceneObject::Create("object");
  Ref<Transform> transform = object->Transform();
  Ref<Panel> panel = object->AddComponent<Panel>();
  support::Lines done;
};

TEST_F(Tweening, WaitsOutItsDelayThenFollowsItsCurveOnTheGameClock) {
  Tweens::Start(panel, &Panel::Size, &Panel::SetSize, {10, 20},
                {.seconds = 1,
                 .delay = 0.5,
                 .easing = ReadCurve(R"([{"time": 0, "value": 0}, {"time": 1, "value": 1}])"),
                 .on_complete = Noting("size")});
  Step(1, 0.25);
  // Set during the delay, and still the start value: the tween reads it when the delay is over. A
  // quarter of the way from 2 to 10 is 4, and from 4 to 20 it is 8.
  panel->SetSize({2, 4});
  Step(2, 0.25);
  EXPECT_EQ(panel->Size(), Vector2(4, 8));

  Clock::SetTimeScale(0);
  // At a time scale of 0 these frames add nothing, so after two more the tween is at 0.75 of its
  // second.
  Step(9, 0.25);
  Clock::SetTimeScale(1);
  Step(2, 0.25);
  EXPECT_THAT(done, IsEmpty());
  // Overshoots by far, but the value stops exactly at the target and the handler runs once.
  Step(3, 7);
  EXPECT_EQ(panel->Size(), Vector2(10, 20));
  EXPECT_THAT(done, ElementsAre("size"));
}

TEST_F(Tweening, SlowsToAStopByDefaultAndTakesNoTimeIfGivenNone) {
  Tweens::Move(transform, {8, 0, 0}, {.seconds = 1});
  Tweens::Scale(transform, {2, 3, 4}, {.on_complete = Noting("scale")});
  Step(1, 0.5);
  // Half the time covers three quarters of the way, as in 1 - (1 - t)² with t = 0.5.
  EXPECT_EQ(transform->LocalPosition(), Vector3(6, 0, 0));
  EXPECT_EQ(transform->LocalScale(), Vector3(2, 3, 4));
  EXPECT_THAT(done, ElementsAre("scale"));
}

TEST_F(Tweening, KillingOrDestroyingEndsOnlyThatObjectsTweensAndCallsNothing) {
  const auto child = SceneObject::Create("child", transform);
  const auto doomed = SceneObject::Create("doomed");
  for (const auto& moved : {object, child, doomed}) {
    Tweens::Move(moved->Transform(), {8, 0, 0},
                 {.seconds = 1, .on_complete = Noting(moved->Name())});
  }
  Tweens::Start(panel, &Panel::Size, &Panel::SetSize, {1, 1},
                {.seconds = 1, .on_complete = Noting("panel")});
  Step(1, 0.5);
  // Ends the object's own tweens, including the one on its panel, but not that of its child.
  Tweens::Kill(object);
  doomed->DestroyNow();
  Step(2, 0.5);
  // A killed tween leaves the value where it was, at 6 of 8.
  EXPECT_EQ(transform->LocalPosition().x, 6);
  EXPECT_THAT(done, ElementsAre("child"));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(Tweening, ACallbackMayKillRestartAndThrow) {
  const auto restart = [&] {
    Tweens::Kill(object);
    // Adding this many would make a growing list move its storage while the frame may still be
    // walking through it.
    for (int i = 0; i < 100; ++i) Tweens::Move(transform, {0, 0, 0}, {.seconds = 1});
    throw std::runtime_error("boom");
  };
  // The first step towards -1 makes the setter throw. Two frames run, but the error is listed
  // once, so the tween is dropped after it.
  Tweens::Start(panel, &Panel::Size, &Panel::SetSize, {-1, 0}, {.seconds = 9});
  Step(2);
  Tweens::Move(transform, {8, 0, 0}, {.seconds = 1, .on_complete = restart});
  // Due in the same frame as the move, but killed by the move's handler before it can complete.
  Tweens::Scale(transform, {2, 2, 2}, {.seconds = 1, .on_complete = Noting("killed")});
  Step(1, 1);
  EXPECT_EQ(transform->LocalPosition().x, 8)
      << "the new tweens must not use up the old one's frame";
  Step(1, 1);
  EXPECT_EQ(transform->LocalPosition().x, 0);
  EXPECT_THAT(done, IsEmpty());
  EXPECT_THAT(Errors(), ElementsAre("negative", "boom"));
}

}  // namespace
}  // namespace platform
