#pragma once

namespace QVLib::BehaviorTree {

/// What a tick answers. A game has codes of its own: below 0 for errors, from `USER_FINISHED` up
/// for success, and the rest for "still running".
struct QVRunningStatus {
  static constexpr int EXECUTING = 0;
  static constexpr int FINISHED = 1;
  static constexpr int TRANSITION = 2;
  static constexpr int USER_EXECUTING = 100;
  static constexpr int USER_FINISHED = 1000;

  static constexpr bool IsOK(int status) { return status == FINISHED || status >= USER_FINISHED; }
  static constexpr bool IsError(int status) { return status < 0; }
  static constexpr bool IsFinished(int status) { return IsOK(status) || IsError(status); }
  static constexpr bool IsExecuting(int status) { return !IsFinished(status); }
};

}  // namespace QVLib::BehaviorTree
