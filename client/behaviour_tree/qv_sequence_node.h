#pragma once

#include <memory>

#include "client/behaviour_tree/qv_bt_tree_node_base.h"

namespace QVLib::BehaviorTree {

/// Runs its children in order, at most one in a tick, and passes while the current one does. It
/// ends with the last child's status or the first error, and then starts over.
class QVSequenceNode : public Chainable<QVSequenceNode> {
 public:
  QVSequenceNode() : Chainable(-1) {}

  std::shared_ptr<QVSequenceNode> SetContinueIfErrorOccurs(bool continueIfErrorOccurs);

 protected:
  struct QVSequenceContext : IQVTreeNodeContext {
    int runningChild = -1;
  };

  bool InternalEvalute(QVWorkingData& workingData) override;
  int OnUpdate(QVWorkingData& workingData) override;
  void OnTransition(QVWorkingData& workingData) override;

 private:
  int& RunningChild(QVWorkingData& workingData) const {
    return GetContext<QVSequenceContext>(workingData).runningChild;
  }

  bool _continueIfErrorOccurs = false;
};

}  // namespace QVLib::BehaviorTree
