#pragma once

#include <cstddef>
#include <iterator>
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
  /// Distinct leaves. Every entry read from a list, and every entry of a copy, shares ownership of
  /// its leaf, wherever something owns that leaf at all. Only a leaf's entry for itself, in its own
  /// list, owns nothing, because it would keep the leaf alive forever; that holds however the entry
  /// got there, also when a copy of the list is assigned back to it.
  class List {
   public:
    using value_type = std::shared_ptr<QVPrecondition>;
    using size_type = size_t;

    class const_iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = List::value_type;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = value_type;

      const_iterator() = default;
      value_type operator*() const { return Owning(*at_); }
      const_iterator& operator++() {
        ++at_;
        return *this;
      }
      const_iterator operator++(int) { return const_iterator(at_++); }
      bool operator==(const const_iterator&) const = default;

     private:
      friend List;
      explicit const_iterator(std::vector<value_type>::const_iterator at) : at_(at) {}

      std::vector<value_type>::const_iterator at_;
    };
    using iterator = const_iterator;

    List() = default;
    /// The copy is held by nothing: all of its entries own.
    List(const List& other) : entries_(other.begin(), other.end()) {}
    /// Leaves `other` empty.
    List(List&& other) : List(other) { other.clear(); }
    List& operator=(const List& other);
    List& operator=(List&& other);

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    value_type operator[](size_t index) const { return Owning(entries_[index]); }
    /// Throws `std::out_of_range`.
    value_type at(size_t index) const { return Owning(entries_.at(index)); }
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }
    void clear() { entries_.clear(); }

    operator std::vector<value_type>() const { return {begin(), end()}; }

   private:
    friend QVPrecondition;

    explicit List(const QVPrecondition* holder) : holder_(holder) {}

    static value_type Owning(const value_type& entry);
    /// How `entry` is kept in this list: without ownership where it is the list's own holder.
    value_type Stored(const value_type& entry) const;

    std::vector<value_type> entries_;
    // The precondition whose member this list is; null for a list of the caller's own.
    const QVPrecondition* holder_ = nullptr;
  };

  bool Evaluate(QVWorkingData&) override { return true; }

  /// Does nothing for one that is listed already.
  virtual void AddInternalPrecondition(const std::shared_ptr<QVPrecondition>& condition);
  virtual void ClearInternalPreconditions() { internalPreconditions.clear(); }

  /// The distinct leaves, from left to right.
  virtual List& GetInternalPreconditions() { return internalPreconditions; }

  /// Such as "(!(Game.Hurt) && Game.Armed)".
  virtual std::string Expressions() const { return expressions; }

 protected:
  explicit QVPrecondition(int maxChildCount) : QVTreeNode(maxChildCount) {}

  /// Adds a child, and answers it.
  QVPrecondition& AddOperand(const std::shared_ptr<QVPrecondition>& operand);
  void AddLeavesOf(QVPrecondition& operand);

  List internalPreconditions{this};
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
