#pragma once

#include <memory>
#include <vector>

#include "client/core/qv_singleton.h"
#include "client/core/time_count_down_entity.h"

namespace QVLib {

/// Steps the registered countdowns, finished ones included, until they are removed. The game logic
/// calls `OnUpdate` once a frame.
class TimeCountDownManager : public QVSingleton<TimeCountDownManager> {
 public:
  /// A countdown added twice is stepped twice.
  void AddToPool(std::shared_ptr<TimeCountDownEntity> counter);
  bool ContainsCounter(const std::shared_ptr<TimeCountDownEntity>& counter) const;

  /// Removes the first occurrence. From a callback, that makes the next countdown miss this step.
  void RemoveFromPool(const std::shared_ptr<TimeCountDownEntity>& entity);

  void OnUpdate();
  void Terminate() { _pool.clear(); }

 private:
  std::vector<std::shared_ptr<TimeCountDownEntity>> _pool;
};

}  // namespace QVLib
