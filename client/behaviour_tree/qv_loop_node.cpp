/*
 * Runs child 0 until it has finished the allowed number of times, counting the passes in the
 * agent's record.
 */
#include "client/behaviour_tree/qv_loop_node.h"

#include <climits>

namespace QVLib::BehaviorTree {

std::shared_ptr<QVLoopNode> QVLoopNode::SetMaxLoopCount(int maxLoopCount) {
  _maxLoopCount = maxLoopCount;
  return Share(this);
}

bool QVLoopNode::InternalEvalute(QVWorkingData& workingData) {
  // The limit is tested before the child, so a used-up loop, or one with a limit of 0, never
  // evaluates it.
  return IsIndexValid(0) && AllowsMoreThan(Count(workingData)) && EvaluateChild(0, workingData);
}

int QVLoopNode::OnUpdate(QVWorkingData& workingData) {
  if (!IsIndexValid(0)) return QVRunningStatus::FINISHED;
  const int status = UpdateChild(0, workingData);
  if (!QVRunningStatus::IsFinished(status)) return status;

  int& count = Count(workingData);
  if (count < INT_MAX) ++count;
  // With a limit of 3, the first two finishes make the count 1 and 2 and answer `EXECUTING`; the
  // third makes it 3 and answers `FINISHED`.
  return AllowsMoreThan(count) ? QVRunningStatus::EXECUTING : QVRunningStatus::FINISHED;
}

void QVLoopNode::OnTransition(QVWorkingData& workingData) {
  if (IsIndexValid(0)) TransitionChild(0, workingData);
  Count(workingData) = 0;
}

}  // namespace QVLib::BehaviorTree
