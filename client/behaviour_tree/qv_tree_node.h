#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

namespace QVLib::BehaviorTree {

class QVBTTreeNodeBase;

/// A node that shares ownership of its children; one node may have several parents.
class QVTreeNode : public std::enable_shared_from_this<QVTreeNode> {
 public:
  /// The count only reserves room, and is never enforced; -1 for none.
  explicit QVTreeNode(int maxChildCount);
  QVTreeNode(const QVTreeNode&) = delete;
  QVTreeNode& operator=(const QVTreeNode&) = delete;
  virtual ~QVTreeNode() = default;

  /// Answers this node. Throws `std::invalid_argument` for null.
  std::shared_ptr<QVTreeNode> AddChild(std::shared_ptr<QVTreeNode> node);

  /// The node that added this one last, or null once that node is gone.
  std::shared_ptr<QVTreeNode> GetParent() const;
  void SetParent(const std::shared_ptr<QVTreeNode>& node);

  int GetChildCount() const { return static_cast<int>(_children.size()); }
  bool IsIndexValid(int index) const { return index >= 0 && index < GetChildCount(); }

  /// Throws `std::out_of_range`, or `std::bad_cast` when the child is not a `T`.
  template <class T>
  std::shared_ptr<T> GetChild(int index) const {
    const auto& child = _children.at(index);
    return {child, &dynamic_cast<T&>(*child)};
  }

  /// Null for an index outside the list; a child that is not a `T` still throws.
  template <class T>
  std::shared_ptr<T> TryGetChild(int index) const {
    return IsIndexValid(index) ? GetChild<T>(index) : nullptr;
  }

 protected:
  /// Shares ownership of `node`. Where nothing owns it that way (yet: in its constructor), the
  /// result only points, so that calls chain there too.
  template <class T>
  static std::shared_ptr<T> Share(T* node) {
    return {node->weak_from_this().lock(), node};
  }

  /// `GetChild<QVBTTreeNodeBase>` for a tick, which can afford neither its cast nor its counting.
  QVBTTreeNodeBase& BehaviourChild(int index) const { return _children.at(index)->AsBehaviour(); }

 private:
  virtual QVBTTreeNodeBase& AsBehaviour() { throw std::bad_cast(); }

  std::vector<std::shared_ptr<QVTreeNode>> _children;
  std::weak_ptr<QVTreeNode*> _parent;
  // What the children's links watch. Unlike `weak_from_this` it is there during construction.
  const std::shared_ptr<QVTreeNode*> _link = std::make_shared<QVTreeNode*>(this);
};

}  // namespace QVLib::BehaviorTree
