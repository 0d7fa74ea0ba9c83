#pragma once

#include <cstdint>

#include "platform/world/clock.h"

namespace platform {

/// Sums the game time of the frames in which it is ticked. The frame in which it is made does not
/// count: that time had passed before, and after a load it can be longer than a whole animation.
class Stopwatch {
 public:
  /// Once a frame. False when this frame does not count.
  bool Tick() {
    if (Clock::FrameCount() == made_in_frame_) return false;
    seconds_ += Clock::FrameTime();
    return true;
  }

  double Seconds() const { return seconds_; }

 private:
  uint64_t made_in_frame_ = Clock::FrameCount();
  double seconds_ = 0;
};

}  // namespace platform
