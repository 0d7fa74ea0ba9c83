/*
 * Runs coroutines step by step over the frames. `Start` puts a routine with its host on one shared
 * list and runs the first step; the resume passes walk that list, ask the innermost awaited
 * routine whether its wait is over, and step the outer one, which passes the step inwards. Ended
 * routines stay listed without a frame until `SweepRoutines` drops them; that must not happen
 * inside a resume pass, which relies on the list not shrinking.
 */
#include "platform/world/routine.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/immortal.h"
#include "platform/device/console.h"
#include "platform/world/clock.h"

namespace platform {

struct Routine::State {
  explicit State(Frame coroutine) : frame(coroutine) {}
  ~State() { End(); }

  void MarkStarted() {
    if (std::exchange(started, true)) throw std::logic_error("a routine runs only once");
  }

  // The routine whose wait decides when this one goes on.
  const State& Innermost() const {
    return awaited && awaited->frame ? awaited->Innermost() : *this;
  }

  // Runs until the next wait. An awaited routine starts, and hands back, within the same step.
  void Step() {
    // While this is set, `Stop` leaves the frame alone, because a running coroutine cannot be
    // destroyed; the check after the loop ends it instead.
    stepping = true;
    while (frame && !stopped) {
      if (awaited) {
        awaited->Step();
        // An inner frame that is still there has met a wait, so this routine stays suspended; one
        // that is gone lets it go on at once.
        if (awaited->frame || stopped) break;
        awaited.reset();
      }
      frame.resume();
      if (!awaited) break;
    }
    stepping = false;
    if (stopped || (frame && frame.done())) End();
  }

  void Stop() {
    stopped = true;
    if (const auto inner = awaited) inner->Stop();
    if (!stepping) End();
  }

  void End() {
    // Members are emptied before anything is destroyed, so a local's destructor that calls `Stop`
    // again finds no frame to destroy twice.
    if (const auto inner = std::exchange(awaited, nullptr)) inner->Stop();
    if (const Frame ended = std::exchange(frame, nullptr)) ended.destroy();
    is_over = nullptr;
  }

  Frame frame;  // null once the routine has ended
  std::shared_ptr<State> awaited;
  std::exception_ptr failure;
  Ref<Object> host;
  bool started = false;
  bool stepping = false;
  bool stopped = false;

  // A delegate, which outlives its call when that stops the routine.
  Delegate<bool()> is_over;
  bool waits_for_end_of_frame = false;
  uint64_t waiting_since = 0;
};

namespace {

struct Hosted {
  std::vector<std::shared_ptr<Routine::State>> routines;
};

void StepHosted(Routine::State& routine) {
  routine.Step();
  if (routine.failure) {
    RunGuarded([&] { std::rethrow_exception(std::exchange(routine.failure, nullptr)); });
  }
}

template <class IsDue>
void ResumeRoutines(IsDue is_due) {
  const auto& routines = Immortal<Hosted>().routines;
  // The count is taken once, so routines started during the pass are not visited in it; the index
  // and the copied pointer stay good when the list grows.
  for (size_t i = 0, count = routines.size(); i < count; ++i) {
    const auto routine = routines[i];
    if (!routine->frame || !routine->host) continue;
    std::optional<bool> due;
    RunGuarded([&] { due = is_due(routine->Innermost()); });
    // No value means that the condition threw.
    if (!due.has_value()) {
      routine->Stop();
    } else if (*due) {
      StepHosted(*routine);
    }
  }
}

}  // namespace

Routine Routine::promise_type::get_return_object() {
  Routine routine;
  routine.state_ = std::make_shared<State>(Frame::from_promise(*this));
  // A plain pointer, as the state owns the frame that holds this promise; a shared one would keep
  // both alive for good.
  state = routine.state_.get();
  return routine;
}

void Routine::promise_type::unhandled_exception() { state->failure = std::current_exception(); }

void Routine::Start(const Ref<Object>& host) const {
  // The first step may destroy the `Routine` this was called on, so a copy holds the state.
  const auto state = state_;
  if (!state) return;
  state->MarkStarted();
  state->host = host;
  Immortal<Hosted>().routines.push_back(state);
  StepHosted(*state);
}

void Routine::Stop() const {
  if (const auto state = state_) state->Stop();
}

bool Routine::IsRunning() const {
  return state_ && state_->started && state_->frame && !state_->stopped;
}

void Routine::await_suspend(Frame awaiting) const {
  if (!state_) throw std::logic_error("there is no routine to await");
  // Throws into the awaiting routine if this one has already begun, which also covers a routine
  // that awaits itself.
  state_->MarkStarted();
  State& routine = *awaiting.promise().state;
  routine.awaited = state_;
  // Or its last wait would be asked again when the awaited routine is stopped.
  routine.is_over = nullptr;
}

void Routine::await_resume() const {
  if (state_->failure) std::rethrow_exception(state_->failure);
}

void Wait::await_suspend(Routine::Frame awaiting) {
  Routine::State& routine = *awaiting.promise().state;
  routine.is_over = std::move(is_over_);
  routine.waits_for_end_of_frame = at_end_of_frame_;
  routine.waiting_since = Clock::FrameCount();
}

Wait NextFrame() { return Wait(nullptr); }

Wait EndOfFrame() {
  Wait wait(nullptr);
  wait.at_end_of_frame_ = true;
  return wait;
}

Wait Seconds(float seconds) {
  return Wait([due = Clock::GameTime() + seconds] { return Clock::GameTime() >= due; });
}

void detail::ResumeWaitingRoutines() {
  ResumeRoutines([](const Routine::State& routine) {
    // A wait begun in frame 7 is asked from frame 8 on, so `Seconds(0)` still takes a frame.
    return !routine.waits_for_end_of_frame && routine.waiting_since < Clock::FrameCount() &&
           (!routine.is_over || routine.is_over());
  });
}

void detail::ResumeEndOfFrameRoutines() {
  ResumeRoutines([](const Routine::State& routine) { return routine.waits_for_end_of_frame; });
}

void detail::SweepRoutines() {
  auto& routines = Immortal<Hosted>().routines;
  // By index: the destructor of a local may start another routine.
  for (size_t i = 0; i < routines.size(); ++i) {
    if (const auto routine = routines[i]; !routine->host) routine->Stop();
  }
  std::erase_if(routines, [](const auto& routine) { return !routine->frame; });
}

}  // namespace platform
