/*
 * Steps through the children with one index per agent, kept in the context. Evaluation turns an
 * index of -1 into 0 and asks only that child; the update ticks it and moves on once it finishes.
 */
#include "client/behaviour_tree/qv_sequence_node.h"

namespace QVLib::BehaviorTree {

std::shared_ptr<QVSequenceNode> QVSequenceNode::SetContinueIfErrorOccurs(
    bool continueIfErrorOccurs) {
  _continueIfErrorOccurs = continueIfErrorOccurs;
  return Share(this);
}

bool QVSequenceNode::InternalEvalute(QVWorkingData& workingData) {
  if (GetChildCount() == 0) return false;
  int& running = RunningChild(workingData);
  if (!IsIndexValid(running)) running = 0;
  return EvaluateChild(running, workingData);
}

int QVSequenceNode::OnUpdate(QVWorkingData& workingData) {
  const int ticked = RunningChild(workingData);
  if (!IsIndexValid(ticked)) return QVRunningStatus::EXECUTING;
  const int status = UpdateChild(ticked, workingData);
  if (!QVRunningStatus::IsFinished(status)) return status;

  int& running = RunningChild(workingData);
  const bool failed = QVRunningStatus::IsError(status) && !_continueIfErrorOccurs;
  // With three children, finishing child 1 moves to 2 and answers EXECUTING; finishing child 2
  // gives 3, which is invalid, so the index resets and that child's status is returned.
  if (!failed && IsIndexValid(++running)) return QVRunningStatus::EXECUTING;
  running = -1;
  return status;
}

void QVSequenceNode::OnTransition(QVWorkingData& workingData) {
  const int running = RunningChild(workingData);
  if (!IsIndexValid(running)) return;
  TransitionChild(running, workingData);
  RunningChild(workingData) = -1;
}

}  // namespace QVLib::BehaviorTree
