#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/behaviour_tree/qv_tree_node.h"
#include "client/behaviour_tree/qv_working_data.h"
#include "platform/base/delegate.h"

namespace QVLib::BehaviorTree {

class IQVPrecondition {
 public:
  virtual ~IQVPrecondition() = default;
  virtual bool Evaluate(QVWorkingData& workingData) = 0;
};

/// A boolean expression that gates a node. Its operands are its children, and a null one throws
/// `std::invalid_argument`. It takes its text and its leaves from them once, when it is built.
class QVPrecondition : public QVTreeNode, public IQVPrecondition {
 public:
  using List = std::vector<std::shared_ptr<QVPrecondition>>;

  bool Evaluate(QVWorkingData&) override { return true; }

  /// Does nothing for one that is listed already.
  virtual void AddInternalPrecondition(const std::shared_ptr<QVPrecondition>& condition);
  virtual void ClearInternalPreconditions() { internalPreconditions.clear(); }

  /// The distinct leaves, from left to right. A leaf's entry for itself does not own it.
  virtual List& GetInternalPreconditions() { return internalPreconditions; }

  /// Such as "(!(Game.Hurt) && Game.Armed)".
  virtual std::string Expressions() const { return expressions; }

 protected:
  explicit QVPrecondition(int maxChildCount) : QVTreeNode(maxChildCount) {}

  /// Adds a child, and answers it.
  QVPrecondition& AddOperand(const std::shared_ptr<QVPrecondition>& operand);
  void AddLeavesOf(QVPrecondition& operand);

  List internalPreconditions;
  std::string expressions;
};

/// The base of a game's own tests.
class QVPreconditionLeaf : public QVPrecondition {
 public:
  /// The dotted name of the concrete class, unless that class has set a text.
  std::string Expressions() const override;

 protected:
  QVPreconditionLeaf();
};

/// Answers what its callback does, and false without one.
class QVPreconditionSimpleLeaf : public QVPreconditionLeaf {
 public:
  using EvaluateDelegate = platform::Delegate<bool(QVWorkingData&)>;

  explicit QVPreconditionSimpleLeaf(EvaluateDelegate func) : EvaluateFunc(std::move(func)) {}

  bool Evaluate(QVWorkingData& workingData) override { return EvaluateFunc(workingData); }

  EvaluateDelegate EvaluateFunc;
};

class QVPreconditionUnary : public QVPrecondition {
 protected:
  explicit QVPreconditionUnary(const std::shared_ptr<QVPrecondition>& pcd);

  QVPrecondition& _operand;
};

class QVPreconditionBinary : public QVPrecondition {
 protected:
  QVPreconditionBinary(const std::shared_ptr<QVPrecondition>& lpcd,
                       const std::shared_ptr<QVPrecondition>& rpcd);

  /// Takes the operands' leaves, and joins their texts with `sign`.
  void JoinOperands(std::string_view sign);

  QVPrecondition& _left;
  QVPrecondition& _right;
};

class QVPreconditionNot : public QVPreconditionUnary {
 public:
  explicit QVPreconditionNot(const std::shared_ptr<QVPrecondition>& pcd);
  bool Evaluate(QVWorkingData& workingData) override;
};

/// Skips the right operand when the left is false.
class QVPreconditionAnd : public QVPreconditionBinary {
 public:
  QVPreconditionAnd(const std::shared_ptr<QVPrecondition>& lpcd,
                    const std::shared_ptr<QVPrecondition>& rpcd);
  bool Evaluate(QVWorkingData& workingData) override;
};

/// Skips the right operand when the left is true.
class QVPreconditionOr : public QVPreconditionBinary {
 public:
  QVPreconditionOr(const std::shared_ptr<QVPrecondition>& lpcd,
                   const std::shared_ptr<QVPrecondition>& rpcd);
  bool Evaluate(QVWorkingData& workingData) override;
};

/// Evaluates both operands, the left first.
class QVPreconditionXOR : public QVPreconditionBinary {
 public:
  QVPreconditionXOR(const std::shared_ptr<QVPrecondition>& lpcd,
                    const std::shared_ptr<QVPrecondition>& rpcd);
  bool Evaluate(QVWorkingData& workingData) override;
};

struct QVPreconditionHelper {
  static std::shared_ptr<QVPrecondition> And(const std::shared_ptr<QVPrecondition>& leafA,
                                             const std::shared_ptr<QVPrecondition>& leafB);
  static std::shared_ptr<QVPrecondition> Or(const std::shared_ptr<QVPrecondition>& leafA,
                                            const std::shared_ptr<QVPrecondition>& leafB);
  static std::shared_ptr<QVPrecondition> Not(const std::shared_ptr<QVPrecondition>& leafA);
};

}  // namespace QVLib::BehaviorTree
