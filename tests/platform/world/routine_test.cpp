#include "platform/world/routine.h"

#include "platform/world/clock.h"
#include "platform/world/frame.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

using testing::ElementsAre;

class Routines : public support::Sandbox {
 protected:
  void Note(const std::string& what) {
    trace.push_back(what + std::to_string(Clock::FrameCount()));
  }

  Routine Inner(std::function<void()> action) {
    const std::shared_ptr<void> local(nullptr, [this](void*) { Note("unwound"); });
    co_await NextFrame();
    action();
    Note("acted");
    co_await NextFrame();
  }

  Routine Outer(std::function<void()> action) {
    try {
      co_await Inner(action);
      Note("resumed");
    } catch (const std::domain_error&) {
      Note("caught");
    }
  }

  Routine Waits() {
    Note("started");
    co_await EndOfFrame();
    Note("end");
    co_await EndOfFrame();
    Note("end");
    co_await NextFrame();
    Note("next");
    co_await Seconds(1);
    Note("later");
  }

  Routine Until(std::function<bool()> is_over, Routine then = {}) {
    const std::shared_ptr<void> local(nullptr, [this](void*) { Note("unwound"); });
    Wait wait(std::move(is_over));
    co_await wait;
    if (then != Routine()) co_await then;
    Note("over");
  }

  Ref<Component> host = SceneObject::Create("host")->AddComponent<Component>();
  support::Lines trace;
};

TEST_F(Routines, WaitForFramesAndTime) {
  const Routine routine = host->StartRoutine(Waits());
  RunFrame(0.5, [&] { Note("draw"); });
  Step(5, 0.5);
  EXPECT_THAT(trace, ElementsAre("started0", "draw1", "end1", "end2", "next3", "later5"));
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_THROW(host->StartRoutine(routine), std::logic_error);
}

TEST_F(Routines, AnAwaitedRoutineHandsBackInTheSameFrame) {
  host->StartRoutine(Outer([] {}));
  Step(2);
  EXPECT_THAT(trace, ElementsAre("acted1", "unwound2", "resumed2"));
}

TEST_F(Routines, ExceptionsReachTheAwaiterOrTheConsole) {
  host->StartRoutine(Outer([] { throw std::domain_error("handled"); }));
  host->StartRoutine(Outer([] { throw std::runtime_error("unhandled"); }));
  Step(2);
  EXPECT_THAT(trace, ElementsAre("unwound1", "caught1", "unwound1"));
  EXPECT_THAT(Errors(), ElementsAre("unhandled"));
}

TEST_F(Routines, StoppingFromInsideUnwindsAtTheNextWait) {
  Routine routine;
  routine = host->StartRoutine(Outer([&] { std::exchange(routine, {}).Stop(); }));
  Step(3);
  EXPECT_THAT(trace, ElementsAre("acted1", "unwound1"));
}

TEST_F(Routines, EndWhenStoppedOrWithTheirHost) {
  host->StartRoutine(Outer([] {})).Stop();
  EXPECT_THAT(trace, ElementsAre("unwound0"));
  host->StartRoutine(Outer([] {}));
  host->Owner()->DestroyNow();
  Step(3);
  EXPECT_THAT(trace, ElementsAre("unwound0", "unwound1"));
}

TEST_F(Routines, AConditionMayThrowOrStopItsRoutine) {
  host->StartRoutine(Until([]() -> bool { throw std::runtime_error("boom"); }));
  Routine routine;
  routine = host->StartRoutine(Until([&, word = std::string(100, 'x')] {
    routine.Stop();
    return word.back() == 'x';
  }));
  Step(2);
  EXPECT_THAT(trace, ElementsAre("unwound1", "unwound1"));
  EXPECT_THAT(Errors(), ElementsAre("boom"));
}

TEST_F(Routines, StoppingAnAwaitedRoutineDoesNotBringBackAnEarlierWait) {
  const Routine inner = Inner([] {});
  host->StartRoutine(Until([] { return Clock::FrameCount() == 1; }, inner));
  Step();
  inner.Stop();
  Step();
  EXPECT_THAT(trace, ElementsAre("unwound1", "over2", "unwound2"));
}

TEST_F(Routines, AModuleLoadedFromAFrameTaskMayAddItsOwn) {
  static int runs = 0;
  FrameTask(FrameStep::Http, [] {
    for (int i = 0; i < 100; ++i) FrameTask(FrameStep::Tweens, [] { ++runs; });
  });
  FrameTask(FrameStep::Http, [] { ++runs; });
  Step();
  EXPECT_EQ(runs, 101);
}

}  // namespace
}  // namespace platform
