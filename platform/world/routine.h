#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "platform/world/object.h"

namespace platform {

class Wait;

/// Work that is spread over frames, written as a coroutine. It does nothing until a component
/// starts it (`Component::StartRoutine`) or another routine awaits it; its first step then runs
/// inside that call. It runs once. Copies name the same routine. Main thread only.
///
/// Parameters go by value: the caller's are gone by the second step. An exception that leaves a
/// routine reaches the one that awaits it, or else becomes an error line.
class Routine {
 public:
  struct State;

  struct promise_type {
    Routine get_return_object();
    std::suspend_always initial_suspend() { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    State* state = nullptr;
  };
  using Frame = std::coroutine_handle<promise_type>;

  Routine() = default;

  /// Ends the routine, and the one it awaits, and destroys their locals. From inside the routine
  /// that happens at its next `co_await`.
  void Stop() const;

  /// Started, and neither finished nor stopped.
  bool IsRunning() const;

  bool operator==(const Routine&) const = default;

  bool await_ready() const { return false; }
  void await_suspend(Frame awaiting) const;
  void await_resume() const;

 private:
  friend class Component;

  /// Runs the first step. The routine ends with its host.
  void Start(const Ref<Object>& host) const;

  std::shared_ptr<State> state_;
};

/// Something for a routine to `co_await`.
class Wait {
 public:
  /// Until `is_over` says so, asked once a frame from the next one on. Make it in an ordinary
  /// function: GCC 12 mishandles the captures of a lambda written inside a `co_await` expression.
  /// An exception from it is an error line and stops the routine.
  explicit Wait(std::function<bool()> is_over) : is_over_(std::move(is_over)) {}

  bool await_ready() const { return false; }
  void await_suspend(Routine::Frame awaiting);
  void await_resume() const {}

 private:
  friend Wait EndOfFrame();

  std::function<bool()> is_over_;
  bool at_end_of_frame_ = false;
};

Wait NextFrame();

/// Until the current frame has been drawn; from there, until the next one has.
Wait EndOfFrame();

/// On the game clock.
Wait Seconds(float seconds);

namespace detail {

void ResumeWaitingRoutines();
void ResumeEndOfFrameRoutines();

/// Stops the routines whose host is destroyed, and forgets those that have ended.
void SweepRoutines();

}  // namespace detail
}  // namespace platform
