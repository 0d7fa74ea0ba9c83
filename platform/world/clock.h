#pragma once

#include <cstdint>

namespace platform {

/// The clocks, in seconds. All of them move only when a frame begins, by the duration that the
/// frame's caller passes in. Main thread only.
class Clock {
 public:
  /// Scaled by the time scale, so it stands still while the game is paused.
  static float GameTime();

  /// The game time between the previous frame and this one.
  static float FrameTime();

  /// Since start-up, not scaled.
  static float RealTime();

  /// The game time since the current scene was loaded.
  static float SceneTime();

  /// The number of frames begun so far.
  static uint64_t FrameCount();

  /// 1 at first; 0 pauses the game.
  static void SetTimeScale(float scale);
};

namespace detail {

void AdvanceClocks(double seconds);
void RestartSceneTime();

}  // namespace detail
}  // namespace platform
