#include <gmock/gmock.h>

#include "tests/client/behaviour_tree/traced_tree.h"

using namespace traced;

namespace Game {
struct Hurt : QVPreconditionLeaf {};
struct Armed : QVPreconditionLeaf {};
}  // namespace Game

namespace {

using testing::ElementsAre;
using Condition = std::shared_ptr<QVPrecondition>;
using Helper = QVPreconditionHelper;

Condition Leaf(QVPreconditionSimpleLeaf::EvaluateDelegate func) {
  return std::make_shared<QVPreconditionSimpleLeaf>(func);
}

Condition Xor(const Condition& left, const Condition& right) {
  return std::make_shared<QVPreconditionXOR>(left, right);
}

TEST(Precondition, OperatorsAskOnlyTheOperandsTheyNeed) {
  // For the operands 00, 01, 10 and 11: those asked, and the answer.
  const std::pair<decltype(&Xor), std::string> cases[] = {
      {Helper::And, "l0 l0 lr0 lr1 "}, {Helper::Or, "lr0 lr1 l1 l1 "}, {Xor, "lr0 lr1 lr1 lr0 "}};
  for (const auto& [combine, expected] : cases) {
    std::string trace;
    const auto operand = [&](char name, bool value) {
      return Leaf([&trace, name, value](QVWorkingData&) {
        trace += name;
        return value;
      });
    };
    QVWorkingData data;
    for (int bits = 0; bits < 4; ++bits) {
      const bool answer = combine(operand('l', bits & 2), operand('r', bits & 1))->Evaluate(data);
      trace += answer ? "1 " : "0 ";
    }
    EXPECT_EQ(trace, expected);
    EXPECT_THROW(combine(Leaf(nullptr), nullptr), std::invalid_argument);
    EXPECT_THROW(combine(nullptr, Leaf(nullptr)), std::invalid_argument);
  }
  EXPECT_THROW(Helper::Not(nullptr), std::invalid_argument);
}

TEST(Precondition, AnExpressionKeepsItsTextAndItsDistinctLeaves) {
  const Condition hurt = std::make_shared<Game::Hurt>(), armed = std::make_shared<Game::Armed>();
  const Condition simple = Leaf(nullptr);
  const Condition either = Helper::Or(armed, Xor(simple, hurt));
  const Condition all = Helper::And(Helper::Not(hurt), either);
  EXPECT_THAT(either->GetInternalPreconditions(), ElementsAre(armed, simple, hurt));
  either->ClearInternalPreconditions();

  EXPECT_THAT(either->GetInternalPreconditions(), ElementsAre());
  EXPECT_THAT(all->GetInternalPreconditions(), ElementsAre(hurt, armed, simple));
  EXPECT_EQ(all->Expressions(),
            "(!(Game.Hurt) && (Game.Armed || "
            "(QVLib.BehaviorTree.QVPreconditionSimpleLeaf ^ Game.Hurt)))");
  EXPECT_EQ(either->GetParent(), all);
}

TEST(Precondition, AListOwnsEveryLeafButItsOwn) {
  Condition leaf = std::make_shared<Game::Hurt>();
  const std::weak_ptr watch = leaf;
  leaf->ClearInternalPreconditions();
  leaf->AddInternalPrecondition(leaf);
  auto leaves = Helper::Not(leaf)->GetInternalPreconditions();
  leaf.reset();
  EXPECT_FALSE(watch.expired());
  leaves.clear();
  EXPECT_TRUE(watch.expired());
}

TEST(Precondition, WhatIsTakenFromALeafsOwnListOutlivesTheNodeThatHeldIt) {
  auto node = std::make_shared<Action>('a');
  node->SetPrecondition(std::make_shared<Game::Hurt>());
  const auto own = [&]() -> QVPrecondition::List& {
    return node->GetPrecondition()->GetInternalPreconditions();
  };
  const Condition entry = own()[0];
  std::vector<Condition> listed(own().begin(), own().end());
  QVPrecondition::List copied = own(), assigned;
  assigned = own();
  QVPrecondition::List moved = std::move(own());
  const std::weak_ptr watch = node->GetPrecondition();
  node.reset();

  for (const auto* list : {&copied, &assigned, &moved}) {
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0]->Expressions(), "Game.Hurt");
  }
  EXPECT_EQ(entry->Expressions() + listed.at(0)->Expressions(), "Game.HurtGame.Hurt");
  copied = {};
  assigned = {};
  moved = {};
  listed.clear();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(entry.use_count(), 1);
}

TEST(Precondition, ALeafsOwnListPutBackStillLetsTheLeafGo) {
  // Each way of storing a copy of a leaf's own list into that list again.
  const std::pair<const char*, void (*)(QVPrecondition::List&)> ways[] = {
      {"copied",
       [](QVPrecondition::List& own) {
         QVPrecondition::List saved = own;
         own = saved;
       }},
      {"moved",
       [](QVPrecondition::List& own) {
         QVPrecondition::List saved = std::move(own);
         own = std::move(saved);
       }},
      {"swapped",
       [](QVPrecondition::List& own) {
         QVPrecondition::List saved = own;
         std::swap(own, saved);
       }},
  };
  for (const auto& [way, putBack] : ways) {
    auto leaf = std::make_shared<Game::Hurt>();
    putBack(leaf->GetInternalPreconditions());
    ASSERT_EQ(leaf->GetInternalPreconditions().size(), 1u) << way;
    EXPECT_EQ(leaf->GetInternalPreconditions()[0], leaf) << way;
    const std::weak_ptr watch = leaf;
    leaf.reset();
    EXPECT_TRUE(watch.expired()) << way;
  }
}

TEST(Precondition, ComesBeforeTheNodesOwnTest) {
  struct Counting : QVActionNode {
    bool InternalEvalute(QVWorkingData&) override { return ++asked > 0; }
    int asked = 0;
  } node;
  QVWorkingData data;
  EXPECT_FALSE(node.SetPrecondition(Leaf(nullptr))->Evaluate(data));
  EXPECT_EQ(node.asked, 0);
  EXPECT_TRUE(node.SetPrecondition(std::make_shared<Game::Hurt>())->Evaluate(data));
  EXPECT_EQ(node.asked, 1);
}

TEST(Precondition, MayReplaceItselfAndDropItsNode) {
  auto node = std::make_shared<Action>('a');
  auto leaf = std::make_shared<QVPreconditionSimpleLeaf>(nullptr);
  leaf->EvaluateFunc = [&, word = std::string(40, 'x')](QVWorkingData&) {
    std::exchange(leaf, nullptr)->EvaluateFunc = nullptr;
    std::exchange(node, nullptr)->SetPrecondition(nullptr);
    return word.back() == 'x';
  };
  node->SetPrecondition(Helper::And(leaf, std::make_shared<Game::Armed>()));
  Agent agent;
  EXPECT_TRUE(node->Evaluate(agent));
}

}  // namespace
