/*
 * Builds yes-or-no tests on an agent's data out of leaves and logical operators. An operator's
 * constructor adds its operands as children, gathers their leaves into its own list and composes
 * its text from theirs; evaluation then asks the operands in turn, down to the leaves. The list of
 * leaves decides for each entry whether it owns its leaf, which depends on who holds the list.
 */
#include "client/behaviour_tree/qv_precondition.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

#include "platform/base/text.h"

namespace QVLib::BehaviorTree {

using Operand = std::shared_ptr<QVPrecondition>;

QVPrecondition::List& QVPrecondition::List::operator=(const List& other) {
  if (this == &other) return *this;
  // Each entry is stored anew because ownership depends on the holder: a leaf that `other` must
  // not own may have to be owned here. The vector is complete before it replaces the old one, so a
  // throw on the way leaves this list as it was.
  std::vector<Operand> entries;
  entries.reserve(other.size());
  for (const Operand& entry : other) entries.push_back(Stored(entry));
  entries_ = std::move(entries);
  return *this;
}

// Copies and then empties `other`, because moving the vector would carry over ownership chosen for
// the other holder.
QVPrecondition::List& QVPrecondition::List::operator=(List&& other) {
  if (this == &other) return *this;
  *this = other;
  other.clear();
  return *this;
}

// A pointer that is set but has a use count of 0 owns nothing, as `Stored` makes for the holder
// itself, and goes through `Share`. Null and owning pointers come back as they are.
Operand QVPrecondition::List::Owning(const Operand& entry) {
  return entry.use_count() > 0 || !entry ? entry : Share(entry.get());
}

Operand QVPrecondition::List::Stored(const Operand& entry) const {
  // An entry that owned its own list would never be freed.
  return entry.get() == holder_ ? Operand(Operand(), entry.get()) : Owning(entry);
}

void QVPrecondition::AddInternalPrecondition(const Operand& condition) {
  if (!condition) throw std::invalid_argument("a precondition cannot list a null leaf");
  std::vector<Operand>& entries = internalPreconditions.entries_;
  // Compares addresses, so one leaf is listed once however it is owned, while two separate leaves
  // of the same class both stay. For (a && b) || a the list is a, b.
  const auto same = [&](const Operand& entry) { return entry.get() == condition.get(); };
  if (std::any_of(entries.begin(), entries.end(), same)) return;
  entries.push_back(internalPreconditions.Stored(Share(condition.get())));
}

QVPrecondition& QVPrecondition::AddOperand(const Operand& operand) {
  AddChild(operand);
  return *operand;
}

void QVPrecondition::AddLeavesOf(QVPrecondition& operand) {
  for (const Operand& leaf : operand.GetInternalPreconditions()) AddInternalPrecondition(leaf);
}

// A leaf lists itself, so `AddLeavesOf` treats a leaf and an operator alike.
QVPreconditionLeaf::QVPreconditionLeaf() : QVPrecondition(0) {
  AddInternalPrecondition(Share(this));
}

std::string QVPreconditionLeaf::Expressions() const {
  // The constructor cannot see the concrete class, and keeping the name here would need a lock.
  return expressions.empty() ? platform::DottedName(typeid(*this)) : expressions;
}

QVPreconditionUnary::QVPreconditionUnary(const Operand& pcd)
    : QVPrecondition(1), _operand(AddOperand(pcd)) {}

QVPreconditionBinary::QVPreconditionBinary(const Operand& lpcd, const Operand& rpcd)
    : QVPrecondition(2), _left(AddOperand(lpcd)), _right(AddOperand(rpcd)) {}

// Called from the constructors of the concrete operators, when both operands already have their
// text. With operands a and b and the sign && the result is "(a && b)"; the brackets keep the
// grouping when it is nested. The text is a copy, so a later change to an operand's text does not
// reach it.
void QVPreconditionBinary::JoinOperands(std::string_view sign) {
  AddLeavesOf(_left);
  AddLeavesOf(_right);
  expressions = fmt::format("({} {} {})", _left.Expressions(), sign, _right.Expressions());
}

QVPreconditionNot::QVPreconditionNot(const Operand& pcd) : QVPreconditionUnary(pcd) {
  AddLeavesOf(_operand);
  expressions = fmt::format("!({})", _operand.Expressions());
}

bool QVPreconditionNot::Evaluate(QVWorkingData& workingData) {
  return !_operand.Evaluate(workingData);
}

QVPreconditionAnd::QVPreconditionAnd(const Operand& lpcd, const Operand& rpcd)
    : QVPreconditionBinary(lpcd, rpcd) {
  JoinOperands("&&");
}

bool QVPreconditionAnd::Evaluate(QVWorkingData& workingData) {
  // The right operand is not evaluated when the left one is false, so a precondition with side
  // effects depends on its place.
  return _left.Evaluate(workingData) && _right.Evaluate(workingData);
}

QVPreconditionOr::QVPreconditionOr(const Operand& lpcd, const Operand& rpcd)
    : QVPreconditionBinary(lpcd, rpcd) {
  JoinOperands("||");
}

bool QVPreconditionOr::Evaluate(QVWorkingData& workingData) {
  // Here it is a true left operand that leaves the right one unevaluated.
  return _left.Evaluate(workingData) || _right.Evaluate(workingData);
}

QVPreconditionXOR::QVPreconditionXOR(const Operand& lpcd, const Operand& rpcd)
    : QVPreconditionBinary(lpcd, rpcd) {
  JoinOperands("^");
}

bool QVPreconditionXOR::Evaluate(QVWorkingData& workingData) {
  // Both sides are needed whatever the left one answers. A statement of its own puts the left
  // first, since `!=` does not fix the order of its operands.
  const bool left = _left.Evaluate(workingData);
  return left != _right.Evaluate(workingData);
}

Operand QVPreconditionHelper::And(const Operand& leafA, const Operand& leafB) {
  return std::make_shared<QVPreconditionAnd>(leafA, leafB);
}

Operand QVPreconditionHelper::Or(const Operand& leafA, const Operand& leafB) {
  return std::make_shared<QVPreconditionOr>(leafA, leafB);
}

// The argument may itself be an operator, so calls nest: `Not(And(a, b))` is true unless both
// hold, and its text is "!((a && b))".
Operand QVPreconditionHelper::Not(const Operand& leafA) {
  return std::make_shared<QVPreconditionNot>(leafA);
}

}  // namespace QVLib::BehaviorTree
