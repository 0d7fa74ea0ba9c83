#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "client/core/qv_singleton.h"
#include "platform/world/routine.h"

namespace ZR {

/// Runs callbacks and routines on the main thread for code that is not a component. A null callback
/// is skipped; one that throws is an error line, and the others still run. `Initialize` and
/// `Terminate` drop the callbacks that are waiting.
class CoroutineManager : public QVLib::QVSingleton<CoroutineManager> {
 public:
  void Initialize();
  void Terminate();

  /// Runs at the end of this frame, in queue order; when queued from there, a frame later.
  void InvokeEndFrame(std::function<void()> callback);

  /// Runs at the end of the first frame whose game time is past the delay. Of those due together,
  /// the latest runs first.
  void Invoke(std::function<void()> callback, float delaySeconds);

  /// `Terminate` stops only the routines started with `autoRelease`.
  void StartCoroutine(platform::Routine routine, bool autoRelease = false);
  void StopCoroutine(platform::Routine routine);

 private:
  struct CorEndFrameEntity {
    std::function<void()> Callback;
  };

  struct CorSecondsEntity {
    std::function<void()> Callback;
    float NextTimePoint;
  };

  platform::Routine ProcessCoroutineEndFrame();
  void RunEndFrameCallbacks();
  void RunDelayedCallbacks();
  void DropCallbacks();

  std::deque<CorEndFrameEntity> m_EndFrameCoroutineList;
  std::vector<CorSecondsEntity> m_SecondsCoroutineList;
  std::vector<platform::Routine> m_LoadedEnumerator;
  platform::Routine m_EndFrameRoutine;
  bool m_bInitialized = false;
  // Tells a pass that a callback has emptied the lists under it.
  bool m_bDropped = false;
};

}  // namespace ZR
