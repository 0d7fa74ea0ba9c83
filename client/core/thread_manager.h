#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "client/core/qv_singleton.h"

namespace QVLib {

/// The way back to the main thread. The game logic calls `OnUpdate` once a frame. A null callback
/// is skipped; one that throws is an error line, and the others still run.
class ThreadManager : public QVSingleton<ThreadManager> {
 public:
  using Action = std::function<void(const std::any& param)>;

  /// Nothing needs starting, and queued items are never discarded.
  void Initialize() {}
  void Terminate() {}

  /// From any thread. A `time` above 0 is a delay in seconds on the game clock, which only the main
  /// thread may ask for.
  void QueueOnMainThread(Action taction, std::any tparam = {}, float time = -1);

  /// Runs the immediate items, then the due ones, each in queue order.
  void OnUpdate();

 private:
  struct NoDelayedQueueItem {
    Action action;
    std::any param;
  };

  struct DelayedQueueItem {
    float time;
    Action action;
    std::any param;
  };

  template <class Item>
  struct LockedList {
    std::mutex lock;
    std::vector<Item> items;
    // Lets an idle frame pass without taking the lock.
    std::atomic<size_t> count = 0;

    void Add(Item item);

    /// Moves the due items into `batch` under the lock, and runs them outside it.
    template <class IsDue>
    void Run(std::vector<Item>& batch, IsDue isDue);
  };

  LockedList<NoDelayedQueueItem> _actions;
  LockedList<DelayedQueueItem> _delayed;
  // Kept for their capacity.
  std::vector<NoDelayedQueueItem> _currentActions;
  std::vector<DelayedQueueItem> _currentDelayed;
};

}  // namespace QVLib
