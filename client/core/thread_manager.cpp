#include "client/core/thread_manager.h"

#include <utility>

#include "platform/device/console.h"
#include "platform/world/clock.h"

namespace QVLib {

template <class Item>
void ThreadManager::LockedList<Item>::Add(Item item) {
  const std::lock_guard guard(lock);
  items.push_back(std::move(item));
  count = items.size();
}

template <class Item>
template <class IsDue>
void ThreadManager::LockedList<Item>::Run(std::vector<Item>& batch, IsDue isDue) {
  if (count == 0) return;
  // Taken out of its field, so that a callback may call `OnUpdate` again.
  std::vector<Item> due = std::exchange(batch, {});
  {
    const std::lock_guard guard(lock);
    for (Item& item : items) {
      if (isDue(item)) due.push_back(std::move(item));
    }
    std::erase_if(items, isDue);
    count = items.size();
  }
  for (const Item& item : due) {
    if (item.action) platform::RunGuarded([&] { item.action(item.param); });
  }
  due.clear();
  batch = std::move(due);
}

void ThreadManager::QueueOnMainThread(Action taction, std::any tparam, float time) {
  if (time > 0) {
    _delayed.Add({platform::Clock::GameTime() + time, std::move(taction), std::move(tparam)});
  } else {
    _actions.Add({std::move(taction), std::move(tparam)});
  }
}

void ThreadManager::OnUpdate() {
  _actions.Run(_currentActions, [](const NoDelayedQueueItem&) { return true; });
  _delayed.Run(_currentDelayed, [](const DelayedQueueItem& item) {
    return item.time <= platform::Clock::GameTime();
  });
}

}  // namespace QVLib
