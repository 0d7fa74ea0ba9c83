#pragma once

#include <memory>

#include "client/behaviour_tree/qv_bt_tree_node_base.h"

namespace QVLib::BehaviorTree {

/// Repeats its child; an error ends a pass as a success does. Once the passes are used up the loop
/// fails its evaluation until it is transitioned.
class QVLoopNode : public Chainable<QVLoopNode> {
 public:
  static constexpr int INFINITY_ = -1;

  explicit QVLoopNode(int maxLoopCount) : Chainable(1), _maxLoopCount(maxLoopCount) {}

  std::shared_ptr<QVLoopNode> SetMaxLoopCount(int maxLoopCount);

 protected:
  struct QVLoopNodeContext : IQVTreeNodeContext {
    /// Stops at the largest int.
    int currentLoopCount = 0;
  };

  bool InternalEvalute(QVWorkingData& workingData) override;
  int OnUpdate(QVWorkingData& workingData) override;
  void OnTransition(QVWorkingData& workingData) override;

 private:
  int& Count(QVWorkingData& workingData) const {
    return GetContext<QVLoopNodeContext>(workingData).currentLoopCount;
  }

  bool AllowsMoreThan(int count) const {
    return _maxLoopCount == INFINITY_ || count < _maxLoopCount;
  }

  int _maxLoopCount;
};

}  // namespace QVLib::BehaviorTree
