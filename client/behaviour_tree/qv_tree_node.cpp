/*
 * Links nodes in both directions: a parent owns its children, while a child only watches the
 * parent's `_link`, so the two never keep each other alive.
 */
#include "client/behaviour_tree/qv_tree_node.h"

#include <stdexcept>
#include <utility>

namespace QVLib::BehaviorTree {

QVTreeNode::QVTreeNode(int maxChildCount) {
  if (maxChildCount > 0) _children.reserve(maxChildCount);
}

std::shared_ptr<QVTreeNode> QVTreeNode::AddChild(std::shared_ptr<QVTreeNode> node) {
  if (!node) throw std::invalid_argument("a tree node cannot have a null child");
  // Overwrites any earlier parent, though that one still lists the node.
  _children.emplace_back(std::move(node))->_parent = _link;
  return Share(this);
}

std::shared_ptr<QVTreeNode> QVTreeNode::GetParent() const {
  const auto link = _parent.lock();
  return link ? Share(*link) : nullptr;
}

void QVTreeNode::SetParent(const std::shared_ptr<QVTreeNode>& node) {
  _parent = node ? node->_link : nullptr;
}

}  // namespace QVLib::BehaviorTree
