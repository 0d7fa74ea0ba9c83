/*
 * Runs several children in one tick. Evaluation marks the children that pass, and the update then
 * ticks the marked ones and weighs how many have finished. Marks and statuses sit in the agent's
 * record: marks are redone at each evaluation, while a finished status lasts until a transition or
 * a change in the number of children.
 */
#include "client/behaviour_tree/qv_parallel_node.h"

namespace QVLib::BehaviorTree {

std::shared_ptr<QVParallelNode> QVParallelNode::SetEvaluationRelationship(
    ECHILDREN_RELATIONSHIP relationship) {
  _evaluationRelationship = relationship;
  return Share(this);
}

std::shared_ptr<QVParallelNode> QVParallelNode::SetRunningStatusRelationship(
    ECHILDREN_RELATIONSHIP relationship) {
  _runningStatusRelationship = relationship;
  return Share(this);
}

bool QVParallelNode::InternalEvalute(QVWorkingData& workingData) {
  // The loop below only sets marks, so without this a child that passed last tick and fails now
  // would still be ticked.
  InitListTo(Record(workingData).evaluationStatus, false);
  bool anyPassed = false;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (EvaluateChild(i, workingData)) {
      Record(workingData).evaluationStatus[i] = true;
      anyPassed = true;
    } else if (_evaluationRelationship == ECHILDREN_RELATIONSHIP::AND) {
      return false;
    }
  }
  // With no children this is false, even under `AND`.
  return anyPassed;
}

int QVParallelNode::OnUpdate(QVWorkingData& workingData) {
  int eligible = 0, finished = 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (!Record(workingData).evaluationStatus[i]) continue;
    ++eligible;
    if (Advance(i, workingData)) ++finished;
  }
  const bool needsAll = _runningStatusRelationship == ECHILDREN_RELATIONSHIP::AND;
  // With two children marked and one finished, `OR` answers `FINISHED` and `AND` answers
  // `EXECUTING`. The test for `finished > 0` keeps `AND` from finishing on 0 == 0 when no child is
  // marked.
  const bool done = finished > 0 && (!needsAll || finished == eligible);
  return done ? QVRunningStatus::FINISHED : QVRunningStatus::EXECUTING;
}

void QVParallelNode::OnTransition(QVWorkingData& workingData) {
  // Marks are ignored here, since a child started on an earlier tick may be unmarked by now and
  // still running.
  for (int i = 0; i < GetChildCount(); ++i) TransitionChild(i, workingData);
  InitListTo(Record(workingData).runningStatus, QVRunningStatus::EXECUTING);
}

// Sizing the lists on each call keeps a child's index valid even after a hook has emptied the
// working data; the marks are then all false, and the children left in that update are skipped.
QVParallelNode::QVParallelNodeContext& QVParallelNode::Record(QVWorkingData& workingData) const {
  auto& record = GetContext<QVParallelNodeContext>(workingData);
  record.evaluationStatus.resize(GetChildCount());
  if (std::ssize(record.runningStatus) != GetChildCount()) {
    // A new child count sets every status back, so children that had finished are ticked again.
    InitListTo(record.runningStatus, QVRunningStatus::EXECUTING);
  }
  return record;
}

bool QVParallelNode::Advance(int index, QVWorkingData& workingData) {
  if (QVRunningStatus::IsFinished(Record(workingData).runningStatus[index])) return true;
  const int status = UpdateChild(index, workingData);
  Record(workingData).runningStatus[index] = status;
  return QVRunningStatus::IsFinished(status);
}

}  // namespace QVLib::BehaviorTree
