#pragma once

#include <memory>
#include <vector>

#include "client/behaviour_tree/qv_bt_tree_node_base.h"

namespace QVLib::BehaviorTree {

/// Ticks every child that passes and has not finished, and answers only `EXECUTING` or `FINISHED`.
/// A finished child, and so a finished parallel, stays finished until the parallel is transitioned.
class QVParallelNode : public Chainable<QVParallelNode> {
 public:
  enum class ECHILDREN_RELATIONSHIP { AND, OR };

  QVParallelNode() : Chainable(-1) {}

  /// Whether all children must pass (at first), or one.
  std::shared_ptr<QVParallelNode> SetEvaluationRelationship(ECHILDREN_RELATIONSHIP relationship);

  /// Whether all the children that pass must finish, or one (at first).
  std::shared_ptr<QVParallelNode> SetRunningStatusRelationship(ECHILDREN_RELATIONSHIP relationship);

 protected:
  struct QVParallelNodeContext : IQVTreeNodeContext {
    std::vector<bool> evaluationStatus;
    std::vector<int> runningStatus;
  };

  bool InternalEvalute(QVWorkingData& workingData) override;
  int OnUpdate(QVWorkingData& workingData) override;
  void OnTransition(QVWorkingData& workingData) override;

 private:
  template <class T>
  void InitListTo(std::vector<T>& list, T value) const {
    list.assign(GetChildCount(), value);
  }

  /// The agent's record, with one entry for each child in both lists.
  QVParallelNodeContext& Record(QVWorkingData& workingData) const;

  /// Ticks the child unless it has finished, and answers whether it has now.
  bool Advance(int index, QVWorkingData& workingData);

  ECHILDREN_RELATIONSHIP _evaluationRelationship = ECHILDREN_RELATIONSHIP::AND;
  ECHILDREN_RELATIONSHIP _runningStatusRelationship = ECHILDREN_RELATIONSHIP::OR;
};

}  // namespace QVLib::BehaviorTree
