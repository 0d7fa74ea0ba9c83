#pragma once

#include "client/behaviour_tree/qv_bt_tree_node_base.h"

namespace QVLib::BehaviorTree {

/// Runs the first child that passes, chosen anew on every tick. A running child that loses the
/// choice is transitioned before the new one is ticked.
class QVPrioritySelector : public Chainable<QVPrioritySelector> {
 public:
  QVPrioritySelector() : Chainable(-1) {}

 protected:
  struct PrioritySelectorContext : IQVTreeNodeContext {
    int lastSelectIndex = -1;
    int newSelectIndex = -1;
  };

  bool InternalEvalute(QVWorkingData& workingData) override;
  int OnUpdate(QVWorkingData& workingData) override;
  void OnTransition(QVWorkingData& workingData) override;

  /// Makes the child the choice for this tick, if it passes.
  bool TrySelect(int index, QVWorkingData& workingData);

 private:
  void LeaveRunningChild(QVWorkingData& workingData);
};

/// A selector whose running child keeps the choice for as long as it passes.
class QVNonPrioritySelector : public Chainable<QVNonPrioritySelector, QVPrioritySelector> {
 protected:
  bool InternalEvalute(QVWorkingData& workingData) override;
};

}  // namespace QVLib::BehaviorTree
