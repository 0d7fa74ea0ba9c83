#pragma once

#include <functional>

namespace platform {

/// Runs one frame that lasts `seconds`:
///
///  1. The clocks advance.
///  2. Messages from the Android side, then pointer input.
///  3. HTTP callbacks.
///  4. `OnStart` of new components.
///  5. Triggers.
///  6. `OnFrame`, in order of creation.
///  7. Routines that began waiting in an earlier frame; tweens; animations; scene loads.
///  8. `draw`.
///  9. Routines that wait for the end of the frame.
/// 10. Deferred destruction.
///
/// An exception that leaves a callback becomes an error line, and the frame goes on. Throws
/// `std::logic_error` when called from inside a frame.
void RunFrame(double seconds, const std::function<void()>& draw = {});

/// Destroys every scene object, kept ones included, and ends every routine.
void DestroyWorld();

/// The places in a frame where the rest of the platform does its work.
enum class FrameStep {
  AndroidMessages,
  PointerInput,
  Http,
  Triggers,
  Tweens,
  Animations,
  SceneLoads
};

/// Defined at namespace scope, makes `task` run at `step` of every frame.
struct FrameTask {
  FrameTask(FrameStep step, void (*task)());
};

}  // namespace platform
