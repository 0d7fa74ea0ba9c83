/*
 * Takes an action through ready, running and finished for one agent, with its state in the agent's
 * record and not in the node. `OnUpdate` enters a ready action, executes it and exits it once the
 * status is a finished one, while `OnTransition` exits it early. Both end in `Exit`, where
 * `needExit` matches each completed `OnEnter` with a single `OnExit`.
 */
#include "client/behaviour_tree/qv_action_node.h"

#include <utility>

namespace QVLib::BehaviorTree {

bool QVActionNode::IsReady(QVWorkingData& workingData) const {
  return Record(workingData).status == ACTION_READY;
}

bool QVActionNode::IsRunning(QVWorkingData& workingData) const {
  return Record(workingData).status == ACTION_RUNNING;
}

bool QVActionNode::IsFinished(QVWorkingData& workingData) const {
  return Record(workingData).status == ACTION_FINISHED;
}

int QVActionNode::OnUpdate(QVWorkingData& workingData) {
  const int status = Record(workingData).status;
  if (status == ACTION_READY) {
    // If this throws, the action stays ready and owes no `OnExit`, so the next tick enters it
    // again.
    OnEnter(workingData);
    auto& record = Record(workingData);
    record.needExit = true;
    record.status = ACTION_RUNNING;
  }
  // The status is already finished when an `OnExit` updates its own action; that call is answered
  // without executing again.
  const int result = status == ACTION_FINISHED ? QVRunningStatus::FINISHED : OnExecute(workingData);
  if (QVRunningStatus::IsFinished(result)) {
    Record(workingData).status = ACTION_FINISHED;
    Exit(workingData, result);
  }
  return result;
}

void QVActionNode::OnTransition(QVWorkingData& workingData) {
  Exit(workingData, QVRunningStatus::TRANSITION);
}

void QVActionNode::Exit(QVWorkingData& workingData, int runningStatus) {
  try {
    // Cleared first: an `OnExit` that stops its own tree comes back here.
    if (std::exchange(Record(workingData).needExit, false)) OnExit(workingData, runningStatus);
  } catch (...) {
    // Otherwise a throw during a transition would leave the action running, and the next tick
    // would execute it without `OnEnter`.
    Record(workingData).status = ACTION_READY;
    throw;
  }
  // Unless `OnExit` has reset the action and entered it anew.
  if (auto& record = Record(workingData); !record.needExit) record.status = ACTION_READY;
}

}  // namespace QVLib::BehaviorTree
