#include "client/core/time_count_down_manager.h"

#include <algorithm>

namespace QVLib {

void TimeCountDownManager::AddToPool(std::shared_ptr<TimeCountDownEntity> counter) {
  if (counter) _pool.push_back(std::move(counter));
}

bool TimeCountDownManager::ContainsCounter(
    const std::shared_ptr<TimeCountDownEntity>& counter) const {
  return std::find(_pool.begin(), _pool.end(), counter) != _pool.end();
}

void TimeCountDownManager::RemoveFromPool(const std::shared_ptr<TimeCountDownEntity>& entity) {
  const auto found = std::find(_pool.begin(), _pool.end(), entity);
  if (found != _pool.end()) _pool.erase(found);
}

void TimeCountDownManager::OnUpdate() {
  // By index: a callback may change the list.
  for (size_t i = 0; i < _pool.size(); ++i) _pool[i]->Update();
}

}  // namespace QVLib
