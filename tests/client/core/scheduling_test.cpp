/*
 * Drives four schedulers by hand. Coroutines advance with Step, which passes frames of a given
 * length; the thread queue, the countdowns and the timers move only when a test calls their
 * update. Callbacks made by Noting write to one trace, and Taken empties it, so an expectation
 * covers what ran since the last. The tests let callbacks queue, cancel, restart or throw in the
 * middle of a pass and check what still runs, and in what order.
 */
#include <climits>
#include <thread>

#include "client/core/coroutine_manager.h"
#include "client/core/renderer_timer_manager.h"
#include "client/core/thread_manager.h"
#include "client/core/time_count_down_manager.h"
#include "tests/support/sandbox.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Scheduling : public support::Sandbox {
 protected:
  /// A callback that notes its name, then does what `more` says.
  std::function<void()> Noting(std::string name, std::function<void()> more = {}) {
    return [=, this] {
      trace_.push_back(name);
      if (more) more();
    };
  }

  support::Lines Taken() { return std::exchange(trace_, {}); }

  static void Throw() { throw std::runtime_error("boom"); }

  static platform::Routine Forever() {
    while (true) co_await platform::NextFrame();
  }

  ZR::CoroutineManager& coroutines = ZR::CoroutineManager::Instance();
  QVLib::ThreadManager& threads = QVLib::ThreadManager::Instance();
  QVLib::TimeCountDownManager& countdowns = QVLib::TimeCountDownManager::Instance();
  Vantorel::RendererTimerManager& timers = Vantorel::RendererTimerManager::Instance();

 private:
  support::Lines trace_;
};

TEST_F(Scheduling, EndOfFrameCallbacksRunOnceInOrder) {
  coroutines.InvokeEndFrame(Noting("too early"));
  coroutines.Initialize();
  coroutines.Initialize();
  coroutines.InvokeEndFrame(Noting("a", [&] { coroutines.InvokeEndFrame(Noting("next")); }));
  coroutines.InvokeEndFrame(nullptr);
  coroutines.InvokeEndFrame(Throw);
  coroutines.InvokeEndFrame(Noting("b"));
  Step();
  EXPECT_THAT(Taken(), ElementsAre("a", "b"));
  Step(2);
  EXPECT_THAT(Taken(), ElementsAre("next"));
  EXPECT_THAT(Errors(), ElementsAre("boom"));
}

TEST_F(Scheduling, DelayedCallbacksRunPastTheirTimeLatestFirst) {
  coroutines.Initialize();
  coroutines.Invoke(Noting("a"), 0.5f);
  coroutines.Invoke(Noting("b", [&] { coroutines.Invoke(Noting("next"), -1); }), 0.5f);
  Step(1, 0.5);
  EXPECT_THAT(Taken(), IsEmpty());
  Step();
  EXPECT_THAT(Taken(), ElementsAre("b", "a"));
  Step(2);
  EXPECT_THAT(Taken(), ElementsAre("next"));
}

TEST_F(Scheduling, RestartingFromACallbackEndsThePass) {
  coroutines.Initialize();
  const platform::Routine kept = Forever(), unkept = Forever();
  coroutines.StartCoroutine(kept, true);
  coroutines.StartCoroutine(unkept);
  // Terminate drops what is queued, and the pass under way must notice: neither the old "dropped"
  // nor the new "fresh" may run in it.
  const auto restart = [&] {
    coroutines.Terminate();
    coroutines.Initialize();
    coroutines.InvokeEndFrame(Noting("fresh"));
  };
  coroutines.InvokeEndFrame(restart);
  coroutines.InvokeEndFrame(Noting("dropped"));
  Step();
  EXPECT_THAT(Taken(), IsEmpty());
  EXPECT_TRUE(!kept.IsRunning() && unkept.IsRunning());

  coroutines.Invoke(Noting("dropped"), -1);
  // Added last, so it runs first and drops the one above. Each of the two restarts leaves one
  // "fresh".
  coroutines.Invoke(restart, -1);
  Step(3);
  EXPECT_THAT(Taken(), ElementsAre("fresh", "fresh"));
}

TEST_F(Scheduling, WorkersReachTheMainThreadInOrder) {
  std::vector<int> received;
  std::jthread worker([&] {
    for (int i = 0; i < 1000; ++i) {
      // The number travels as the payload, since i has moved on by the time the callback runs.
      threads.QueueOnMainThread([&](const std::any& n) { received.push_back(any_cast<int>(n)); },
                                i);
    }
  });
  ASSERT_TRUE(StepUntil([&] {
    threads.OnUpdate();
    return received.size() == 1000;
  }));
  EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
}

TEST_F(Scheduling, QueuedItemsWaitForTheirUpdateAndTheirTime) {
  const auto queue = [&](std::function<void()> action, float time) {
    threads.QueueOnMainThread([action](const std::any&) { action(); }, {}, time);
  };
  queue(Noting("later"), 1);
  queue(Noting("due"), 0.5f);
  threads.QueueOnMainThread(nullptr);
  queue(Throw, 0);
  queue(Noting("now", [&] { queue(Noting("next"), 0); }), 0);
  threads.OnUpdate();
  EXPECT_THAT(Taken(), ElementsAre("now"));
  Step(1, 0.5);
  threads.OnUpdate();
  // Items without a delay come before those that fell due. Here exactly 0.5 s is enough, unlike
  // for a delayed coroutine callback.
  EXPECT_THAT(Taken(), ElementsAre("next", "due"));
  Step(1, 0.5);
  threads.OnUpdate();
  EXPECT_THAT(Taken(), ElementsAre("later"));
  EXPECT_THAT(Errors(), ElementsAre("boom"));
}

TEST_F(Scheduling, CountdownsReportTotals) {
  const auto report = [&](std::string unit) {
    return [=, this](int h, int m, int s) {
      Noting(unit + testing::PrintToString(std::tuple(h, m, s)))();
    };
  };
  QVLib::TimeCountDownEntity countdown;
  countdown.SetOnSecond(report("s"));
  countdown.SetOnMinute(report("m"));
  countdown.SetOnHour(report("h"));
  countdown.SetValue(3600.5f);
  countdown.Start();
  Step(1, 1);
  countdown.Update();
  // The values are totals, not remainders: 3599.5 s left is 0 hours, 59 minutes or 3599 seconds.
  EXPECT_THAT(Taken(), ElementsAre("s(0, 59, 3599)", "m(0, 59, 3599)", "h(0, 59, 3599)"));

  countdown.SetValue(-0.5f);
  // The frame time is still 1 s, so each Update takes off another: -0.5 becomes -1.5, cut towards
  // zero to -1.
  countdown.Update();
  EXPECT_THAT(Taken(), ElementsAre("s(0, 0, -1)"));

  countdown.SetValue(1.5f);
  countdown.SetOnFinished(Noting("finished", [&] { countdown.Start(); }));
  // 1.5 goes to 0.5, reported as 0, then to -0.5, which is still 0 in whole seconds and so only
  // finishes. The third Update reports nothing, although the callback has called Start.
  for (int i = 0; i < 3; ++i) countdown.Update();
  EXPECT_THAT(Taken(), ElementsAre("s(0, 0, 0)", "finished"));
}

TEST_F(Scheduling, ACountdownMayDropItself) {
  auto countdown = std::make_shared<QVLib::TimeCountDownEntity>();
  countdown->SetOnFinished([&] {
    countdown->Reset();
    // Gives up the test's reference while the countdown's own callback runs. The countdown has to
    // stay alive until that returns, as the next line still reads the lambda's captures.
    countdowns.RemoveFromPool(std::exchange(countdown, nullptr));
    Noting("finished")();
  });
  countdown->Start();
  countdowns.AddToPool(countdown);
  countdowns.OnUpdate();
  countdowns.OnUpdate();
  EXPECT_THAT(Taken(), ElementsAre("finished"));
}

TEST_F(Scheduling, TimersRunWhenDueLatestFirst) {
  timers.Invoke(Noting("too early"), 0);
  timers.Initialize();
  // Uses up the whole int range first: a time summed in an int would overflow at the next update.
  timers.OnUpdate(INT_MAX);
  timers.Invoke(Noting("a"), 10);
  timers.Invoke(Throw, 10);
  timers.Invoke(Noting("b", [&] { timers.Invoke(Noting("next"), 0); }), 9);
  timers.OnUpdate(8);
  EXPECT_THAT(Taken(), IsEmpty());
  timers.OnUpdate(2);
  EXPECT_THAT(Taken(), ElementsAre("b", "a"));
  timers.OnUpdate(0);
  EXPECT_THAT(Taken(), ElementsAre("next"));
  EXPECT_THAT(Errors(), ElementsAre("boom"));
}

TEST_F(Scheduling, CancellingDuringAPassLosesNoOtherTimer) {
  timers.Initialize();
  const platform::Delegate<void()> cancelled = Noting("cancelled");
  timers.Invoke(Noting("dropped"), 1);
  timers.Invoke(Noting("a", [&] { timers.Terminate(); }), 1);
  timers.Invoke(cancelled, 1);
  timers.Invoke(Noting("b"), 1);
  timers.Invoke(cancelled, 1);
  // Runs first and cancels the entry already passed over, due at 5, and the two still to come, yet
  // b and a get their turn. Then a ends the pass before "dropped".
  timers.Invoke(Noting("c", [&] { timers.CancelInvoke(cancelled); }), 1);
  timers.Invoke(cancelled, 5);
  timers.OnUpdate(1);
  timers.OnUpdate(9);
  EXPECT_THAT(Taken(), ElementsAre("c", "b", "a"));
}

}  // namespace
