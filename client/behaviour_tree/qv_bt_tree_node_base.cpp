#include "client/behaviour_tree/qv_bt_tree_node_base.h"

#include <climits>
#include <vector>

namespace QVLib::BehaviorTree {
namespace {

/// One call into a tree. It keeps the tree alive, and the preconditions that its hooks replace: one
/// may still be running, and counting references around each would add a quarter to a tick.
class TreeCall {
 public:
  explicit TreeCall(QVTreeNode& root)
      : _root(root.weak_from_this().lock()), _outer(std::exchange(innermost, this)) {}
  TreeCall(const TreeCall&) = delete;
  ~TreeCall() { innermost = _outer; }

  /// Lets go of `precondition` as soon as this thread is inside no tree.
  static void Retire(std::shared_ptr<QVPrecondition> precondition) {
    TreeCall* call = innermost;
    if (!call) return;
    while (call->_outer) call = call->_outer;
    call->_retired.push_back(std::move(precondition));
  }

 private:
  static inline thread_local TreeCall* innermost = nullptr;

  const std::shared_ptr<QVTreeNode> _root;
  TreeCall* const _outer;
  std::vector<std::shared_ptr<QVPrecondition>> _retired;
};

}  // namespace

int QVBTTreeNodeBase::UniqueIdCount = 0;
std::mutex QVBTTreeNodeBase::UIdLock;

QVBTTreeNodeBase::QVBTTreeNodeBase(int maxChildCount)
    : QVTreeNode(maxChildCount), _uniqueId(TakeUniqueId()) {}

int QVBTTreeNodeBase::TakeUniqueId() {
  const std::lock_guard lock(UIdLock);
  UniqueIdCount = UniqueIdCount == INT_MAX ? 0 : UniqueIdCount + 1;
  return UniqueIdCount;
}

bool QVBTTreeNodeBase::Evaluate(QVWorkingData& workingData) {
  TreeCall call(*this);
  return Passes(workingData);
}

int QVBTTreeNodeBase::Update(QVWorkingData& workingData) {
  TreeCall call(*this);
  return OnUpdate(workingData);
}

void QVBTTreeNodeBase::Transition(QVWorkingData& workingData) {
  TreeCall call(*this);
  OnTransition(workingData);
}

std::shared_ptr<QVBTTreeNodeBase> QVBTTreeNodeBase::AddChild(std::shared_ptr<QVTreeNode> node) {
  QVTreeNode::AddChild(std::move(node));
  return Share(this);
}

std::shared_ptr<QVBTTreeNodeBase> QVBTTreeNodeBase::SetPrecondition(
    std::shared_ptr<QVPrecondition> precondition) {
  TreeCall::Retire(std::exchange(_precondition, std::move(precondition)));
  return Share(this);
}

bool QVBTTreeNodeBase::Passes(QVWorkingData& workingData) {
  return (!_precondition || _precondition->Evaluate(workingData)) && InternalEvalute(workingData);
}

}  // namespace QVLib::BehaviorTree
