#pragma once

#include <cstdint>

namespace QVLib {

/// The wait before something that failed is asked for again. A file that no mirror has, or that
/// storage refuses, would otherwise be asked for in every frame, by every client at once: the pause
/// doubles from 1 s to 60 s with each failure in a row, on the unscaled clock, so that it runs on
/// while the game is paused.
class RetryPause {
 public:
  /// After a failure: the next pause, twice the last.
  void Begin();

  /// After a failure that asked for nothing, since what it would have asked for waits out pauses
  /// of its own: as `Begin`, but ends by `end`, when the first of those ends, however long it has
  /// grown.
  void BeginUntil(float end);

  /// When it ends, on the unscaled clock; in the past when it does not run.
  float EndTime() const { return m_fEnd; }

  /// A fresh start: none runs, and the next is 1 s.
  void End();

  bool IsRunning() const;

  /// Whether one has begun since the last end.
  bool HasBegun() const { return m_nDoublings > 0; }

 private:
  int32_t m_nDoublings = 0;
  // Of the unscaled clock.
  float m_fEnd = 0;
};

}  // namespace QVLib
