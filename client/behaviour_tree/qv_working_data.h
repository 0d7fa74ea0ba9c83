#pragma once

#include <memory>
#include <unordered_map>

namespace QVLib::BehaviorTree {

/// What one node remembers of one agent.
class IQVTreeNodeContext {
 public:
  virtual ~IQVTreeNodeContext() = default;
};

/// One agent's whole run state; a game derives from it to add its own. One thread uses it at a
/// time, and it must outlive every call that it is passed to.
class QVWorkingData {
 public:
  QVWorkingData() = default;
  QVWorkingData(QVWorkingData&&) = default;
  QVWorkingData& operator=(QVWorkingData&&) = default;
  virtual ~QVWorkingData() = default;

  virtual void LogStatus() {}

  /// By node id. Emptying it restarts every node, without the exits that `Transition` gives.
  std::unordered_map<int, std::unique_ptr<IQVTreeNodeContext>> Context;
};

}  // namespace QVLib::BehaviorTree
