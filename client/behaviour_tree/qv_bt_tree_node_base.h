#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>

#include "client/behaviour_tree/qv_precondition.h"
#include "client/behaviour_tree/qv_running_status.h"
#include "client/behaviour_tree/qv_tree_node.h"
#include "client/behaviour_tree/qv_working_data.h"

namespace QVLib::BehaviorTree {

/// A node that can be run. A tick is `Evaluate` and, only if that answers true, `Update`. A hook
/// may change, stop or drop the tree that is calling it.
class QVBTTreeNodeBase : public QVTreeNode {
 public:
  /// The precondition, then the node's own test. A composite makes its choice here.
  bool Evaluate(QVWorkingData& workingData);

  /// Answers a `QVRunningStatus`.
  int Update(QVWorkingData& workingData);

  /// Abandons the node, so that it ends what it started for this agent.
  void Transition(QVWorkingData& workingData);

  std::shared_ptr<QVBTTreeNodeBase> AddChild(std::shared_ptr<QVTreeNode> node);

  /// Null removes it. Answers this node.
  std::shared_ptr<QVBTTreeNodeBase> SetPrecondition(std::shared_ptr<QVPrecondition> precondition);
  const std::shared_ptr<QVPrecondition>& GetPrecondition() const { return _precondition; }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  /// The node's id, and the key of its record in a working data.
  virtual int GetHashCode() const { return _uniqueId; }

  virtual std::string GetDescription(QVWorkingData&) { return {}; }

 protected:
  explicit QVBTTreeNodeBase(int maxChildCount);

  virtual bool InternalEvalute(QVWorkingData&) { return true; }
  virtual int OnUpdate(QVWorkingData&) { return QVRunningStatus::FINISHED; }
  virtual void OnTransition(QVWorkingData&) {}

  /// This node's record for the agent, made on first use; `std::bad_cast` when it is not a `T`.
  /// Ask again after running a child or a hook, which may have emptied the working data.
  template <class T>
  T& GetContext(QVWorkingData& workingData) const {
    const int key = GetHashCode();
    auto found = workingData.Context.find(key);
    if (found == workingData.Context.end()) {
      found = workingData.Context.emplace(key, std::make_unique<T>()).first;
    }
    IQVTreeNodeContext& record = *found->second;
    return typeid(record) == typeid(T) ? static_cast<T&>(record) : dynamic_cast<T&>(record);
  }

  /// A child's three entry points, less the cost of keeping it alive: its parent does that.
  bool EvaluateChild(int index, QVWorkingData& workingData) const {
    return BehaviourChild(index).Passes(workingData);
  }
  int UpdateChild(int index, QVWorkingData& workingData) const {
    return BehaviourChild(index).OnUpdate(workingData);
  }
  void TransitionChild(int index, QVWorkingData& workingData) const {
    BehaviourChild(index).OnTransition(workingData);
  }

  /// The last id handed out, and its lock.
  static int UniqueIdCount;
  static std::mutex UIdLock;

 private:
  static int TakeUniqueId();

  QVBTTreeNodeBase& AsBehaviour() final { return *this; }
  bool Passes(QVWorkingData& workingData);

  const int _uniqueId;
  std::shared_ptr<QVPrecondition> _precondition;
  std::string _name;
};

/// `Base`, with building calls that answer a `Self`, so that they chain with the setters of `Self`
/// in any order.
template <class Self, class Base = QVBTTreeNodeBase>
class Chainable : public Base {
 public:
  std::shared_ptr<Self> AddChild(std::shared_ptr<QVTreeNode> node) {
    return std::static_pointer_cast<Self>(Base::AddChild(std::move(node)));
  }

  std::shared_ptr<Self> SetPrecondition(std::shared_ptr<QVPrecondition> precondition) {
    return std::static_pointer_cast<Self>(Base::SetPrecondition(std::move(precondition)));
  }

 protected:
  using Base::Base;
};

}  // namespace QVLib::BehaviorTree
