/*
 * Splits a tick between evaluation, which records the first passing child in `newSelectIndex`, and
 * the update, which compares that choice with `lastSelectIndex`, the child still running. When the
 * two differ, the running child is transitioned before the new one is ticked. Both indices live in
 * the agent's context and not in the node. The non-priority variant changes only the evaluation,
 * by trying the running child first.
 */
#include "client/behaviour_tree/qv_priority_selector.h"

namespace QVLib::BehaviorTree {

bool QVPrioritySelector::InternalEvalute(QVWorkingData& workingData) {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (TrySelect(i, workingData)) return true;
  }
  return false;
}

int QVPrioritySelector::OnUpdate(QVWorkingData& workingData) {
  const auto& context = GetContext<PrioritySelectorContext>(workingData);
  const int selected = context.newSelectIndex;
  if (context.lastSelectIndex != selected) {
    LeaveRunningChild(workingData);
    GetContext<PrioritySelectorContext>(workingData).lastSelectIndex = selected;
  }
  if (!IsIndexValid(selected)) return QVRunningStatus::FINISHED;

  const int status = UpdateChild(selected, workingData);
  if (QVRunningStatus::IsFinished(status)) {
    // Forgets a child that ended by itself, so that a later change of choice does not transition
    // it too.
    GetContext<PrioritySelectorContext>(workingData).lastSelectIndex = -1;
  }
  return status;
}

void QVPrioritySelector::OnTransition(QVWorkingData& workingData) {
  LeaveRunningChild(workingData);
}

bool QVPrioritySelector::TrySelect(int index, QVWorkingData& workingData) {
  if (!EvaluateChild(index, workingData)) return false;
  GetContext<PrioritySelectorContext>(workingData).newSelectIndex = index;
  return true;
}

void QVPrioritySelector::LeaveRunningChild(QVWorkingData& workingData) {
  const int running = GetContext<PrioritySelectorContext>(workingData).lastSelectIndex;
  if (IsIndexValid(running)) TransitionChild(running, workingData);
  GetContext<PrioritySelectorContext>(workingData).lastSelectIndex = -1;
}

bool QVNonPrioritySelector::InternalEvalute(QVWorkingData& workingData) {
  const int running = GetContext<PrioritySelectorContext>(workingData).lastSelectIndex;
  // Selected again, since an evaluation that no tick followed may have chosen another child.
  if (IsIndexValid(running) && TrySelect(running, workingData)) return true;
  // Scans from child 0, so a running child that has just failed may be evaluated a second time.
  return QVPrioritySelector::InternalEvalute(workingData);
}

}  // namespace QVLib::BehaviorTree
