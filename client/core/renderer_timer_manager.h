#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/class_object_pool.h"
#include "client/core/qv_singleton.h"
#include "platform/base/delegate.h"

namespace Vantorel {

/// Timers on an integer clock that only `OnUpdate` advances, so its unit is the caller's choice. A
/// callback that throws is an error line, and the others still run.
class RendererTimerManager : public QVLib::QVSingleton<RendererTimerManager> {
 public:
  struct TimeEntity {
    platform::Delegate<void()> Function;
    // Wider than the steps of the clock, so that it never wraps.
    int64_t Time = 0;
  };

  /// Starts the clock at 0, without timers.
  void Initialize();
  void Terminate();

  /// Runs `function` once the clock has advanced by `time`; never in the pass that is running.
  void Invoke(platform::Delegate<void()> function, int time);

  /// Cancels every timer of `function`, also those still due in the pass that is running.
  void CancelInvoke(const platform::Delegate<void()>& function);

  /// Of the timers due together, the latest runs first.
  void OnUpdate(int nUpdateDelta);

 private:
  static constexpr int kPoolSize = 500;

  void Remove(size_t index);
  void DropTimers();

  ClassObjectPool<TimeEntity> m_TimeEntityPool{kPoolSize};
  std::vector<std::shared_ptr<TimeEntity>> m_TimeEntityList;
  // The timers below this index have not been looked at by the running pass.
  size_t m_nUnvisited = 0;
  int64_t m_nUpdateTimer = 0;
  bool m_bInitialized = false;
};

}  // namespace Vantorel
