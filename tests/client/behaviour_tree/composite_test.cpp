#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "tests/client/behaviour_tree/traced_tree.h"

namespace {

using namespace traced;
using Tree = std::shared_ptr<QVBTTreeNodeBase>;
using enum QVParallelNode::ECHILDREN_RELATIONSHIP;

class Composite : public testing::Test, protected Agent {};

TEST_F(Composite, APrioritySelectorChoosesAnewOnEveryTick) {
  const Tree tree = Over<QVPrioritySelector>("ab");
  answers = {{'a', 0}, {'b', 100}};
  failing = "a";
  EXPECT_EQ(Tick(tree), "+b b =100");
  failing = "ab";
  EXPECT_EQ(Tick(tree), "fails");
  failing = "";
  EXPECT_EQ(Tick(tree), "-b:2 +a a =0");
  answers['a'] = -4;
  EXPECT_EQ(Tick(tree), "a -a:-4 =-4");
  failing = "a";
  EXPECT_EQ(Tick(tree), "+b b =100");
  EXPECT_EQ(Stop(tree), "-b:2 stopped");
}

TEST_F(Composite, ASelectorForgetsAFinishedChildWithoutTransitioningIt) {
  const Tree tree = std::make_shared<QVPrioritySelector>()
                        ->AddChild(Over<QVLoopNode>("a", 1))
                        ->AddChild(std::make_shared<Action>('b'));
  EXPECT_EQ(Tick(tree), "+a a -a:1 =1");
  // A transition would have given the loop its pass back.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Tick(tree), "+b b -b:1 =1");
}

TEST_F(Composite, ANonPrioritySelectorStaysWithItsRunningChild) {
  const Tree tree = Over<QVNonPrioritySelector>("ab");
  answers = {{'a', 0}, {'b', 0}};
  failing = "a";
  EXPECT_EQ(Tick(tree), "+b b =0");
  failing = "";
  EXPECT_EQ(Tick(tree), "b =0");

  // A choice that no tick followed must not be taken up later.
  failing = "b";
  EXPECT_TRUE(tree->Evaluate(*this));
  failing = "a";
  EXPECT_EQ(Tick(tree), "b =0");

  failing = "b";
  EXPECT_EQ(Tick(tree), "-b:2 +a a =0");
}

TEST_F(Composite, ASequenceRunsOneChildATickAndStartsOver) {
  const Tree tree = Over<QVSequenceNode>("abc");
  answers = {{'b', 100}, {'c', 1000}};
  EXPECT_EQ(Tick(tree), "+a a -a:1 =0");
  failing = "b";
  EXPECT_EQ(Tick(tree), "fails");
  failing = "a";
  EXPECT_EQ(Tick(tree), "+b b =100");
  EXPECT_EQ(Stop(tree), "-b:2 stopped");

  failing = "";
  answers['b'] = 1;
  for (auto trace : {"+a a -a:1 =0", "+b b -b:1 =0", "+c c -c:1000 =1000", "+a a -a:1 =0"}) {
    EXPECT_EQ(Tick(tree), trace);
  }
}

TEST_F(Composite, AnErrorEndsASequenceUnlessItIsToContinue) {
  const auto tree = Over<QVSequenceNode>("abc");
  answers = {{'b', -2}, {'c', -3}};
  for (auto trace : {"+a a -a:1 =0", "+b b -b:-2 =-2"}) EXPECT_EQ(Tick(tree), trace);
  tree->SetContinueIfErrorOccurs(true);
  for (auto trace : {"+a a -a:1 =0", "+b b -b:-2 =0", "+c c -c:-3 =-3"})
    EXPECT_EQ(Tick(tree), trace);
}

TEST_F(Composite, AParallelEndsWithItsFirstChildAndStaysFinished) {
  const Tree tree = Over<QVParallelNode>("ab");
  answers = {{'a', 100}, {'b', 0}};
  EXPECT_EQ(Tick(tree), "+a a +b b =0");
  answers['a'] = -2;
  EXPECT_EQ(Tick(tree), "a -a:-2 b =1");
  EXPECT_EQ(Tick(tree), "b =1");
  EXPECT_EQ(Stop(tree), "-b:2 stopped");
  EXPECT_EQ(Tick(tree), "+a a -a:-2 +b b =1");

  tree->AddChild(std::make_shared<Action>('c'));
  EXPECT_EQ(Tick(tree), "+a a -a:-2 b +c c -c:1 =1");
}

TEST_F(Composite, AParallelCanWaitForAllTheChildrenThatPass) {
  const auto tree = Over<QVParallelNode>("abc")->SetRunningStatusRelationship(AND);
  int asked = 0;
  tree->GetChild<Action>(2)->SetPrecondition(
      std::make_shared<QVPreconditionSimpleLeaf>([&](QVWorkingData&) { return ++asked > 0; }));
  failing = "b";
  EXPECT_EQ(Tick(tree), "fails");
  EXPECT_EQ(asked, 0);

  tree->SetEvaluationRelationship(OR);
  answers['c'] = 0;
  EXPECT_EQ(Tick(tree), "+a a -a:1 +c c =0");
  answers['c'] = -2;
  EXPECT_EQ(Tick(tree), "c -c:-2 =1");
  answers['b'] = 0;
  failing = "ac";
  EXPECT_EQ(Tick(tree), "+b b =0");
  failing = "abc";
  EXPECT_EQ(Tick(tree), "fails");
}

TEST_F(Composite, ALoopCountsPassesAndStaysUsedUp) {
  const auto tree = Over<QVLoopNode>("a", 2);
  answers['a'] = 100;
  EXPECT_EQ(Tick(tree), "+a a =100");
  answers['a'] = -2;
  for (auto trace : {"a -a:-2 =0", "+a a -a:-2 =1", "fails"}) EXPECT_EQ(Tick(tree), trace);
  EXPECT_EQ(Stop(tree), "stopped");
  answers['a'] = 0;
  EXPECT_EQ(Tick(tree), "+a a =0");
  EXPECT_EQ(Stop(tree), "-a:2 stopped");
  for (int limit : {0, -2}) EXPECT_EQ(Tick(tree->SetMaxLoopCount(limit)), "fails");
}

TEST_F(Composite, AnEndlessLoopsCountDoesNotOverflow) {
  struct OldLoop : QVLoopNode {
    explicit OldLoop(Agent* agent) : QVLoopNode(INFINITY_) {
      GetContext<QVLoopNodeContext>(*agent).currentLoopCount = INT_MAX - 1;
    }
  };
  const auto tree = Over<OldLoop, Agent*>("a", this);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Tick(tree), "+a a -a:1 =0");
  EXPECT_EQ(Tick(tree->SetMaxLoopCount(5)), "fails");
}

TEST_F(Composite, WithoutChildrenOrAnEvaluationNothingRuns) {
  const std::pair<Tree, std::string> empty[] = {{Over<QVPrioritySelector>(""), "=1"},
                                                {Over<QVNonPrioritySelector>(""), "=1"},
                                                {Over<QVSequenceNode>(""), "=0"},
                                                {Over<QVParallelNode>(""), "=0"},
                                                {Over<QVLoopNode>("", 3), "=1"}};
  for (const auto& [tree, answer] : empty) {
    EXPECT_EQ(Tick(tree), "fails");
    EXPECT_EQ(Update(tree), answer);
    EXPECT_EQ(Stop(tree), "stopped");
  }
  EXPECT_EQ(Update(Over<QVPrioritySelector>("a")), "=1");
  EXPECT_EQ(Update(Over<QVSequenceNode>("a")), "=0");
  EXPECT_EQ(Update(Over<QVParallelNode>("a")->SetRunningStatusRelationship(AND)), "=0");
}

/// Flees (f) when it can. Otherwise it does a, then b and c together, twice over.
Tree Nested() {
  const auto always =
      QVPreconditionHelper::Not(std::make_shared<QVPreconditionSimpleLeaf>(nullptr));
  const auto work = Over<QVSequenceNode>("a")
                        ->SetPrecondition(always)
                        ->AddChild(Over<QVParallelNode>("bc")->SetRunningStatusRelationship(AND))
                        ->SetContinueIfErrorOccurs(true);
  return Over<QVPrioritySelector>("f")->AddChild(std::make_shared<QVLoopNode>(2)->AddChild(work));
}

std::string Live(Agent& agent, const Tree& tree) {
  std::string story;
  const auto tick = [&](int times) {
    while (times-- > 0) story += agent.Tick(tree) + "\n";
  };
  agent.failing = "f";
  agent.answers['c'] = 0;
  tick(3);
  agent.failing = "";
  tick(1);
  agent.failing = "f";
  agent.answers['c'] = 1;
  tick(5);
  return story;
}

constexpr std::string_view kLife =
    "+a a -a:1 =0\n+b b -b:1 +c c =0\nc =0\n"
    "-c:2 +f f -f:1 =1\n"
    "+a a -a:1 =0\n+b b -b:1 +c c -c:1 =0\n"
    // Nothing has transitioned the parallel, so in the second pass it is finished already.
    "+a a -a:1 =0\n=1\nfails\n";

TEST_F(Composite, ATransitionReachesEveryLevel) { EXPECT_EQ(Live(*this, Nested()), kLife); }

TEST_F(Composite, ThreadsShareATreeForAgentsOfTheirOwn) {
  const Tree tree = Nested();
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      for (Agent& agent : std::vector<Agent>(200)) ASSERT_EQ(Live(agent, tree), kLife);
    });
  }
  for (auto& thread : threads) thread.join();
}

TEST_F(Composite, AnyHookMayDropTheTree) {
  for (std::string when : {"+b", "b", "-b:1", "-c:2"}) {
    Agent agent;
    Tree tree = Nested();
    const std::weak_ptr watch = tree;
    agent.failing = "f";
    agent.answers['c'] = 0;
    agent.after = [&](const std::string& note) {
      if (note == when) tree.reset();
    };
    agent.Tick(tree);
    EXPECT_EQ(agent.Tick(tree), "+b b -b:1 +c c =0");
    if (tree) agent.Stop(tree);
    EXPECT_TRUE(watch.expired()) << when;
  }
}

TEST_F(Composite, AnyHookMayStopResetOrExtendTheTree) {
  const std::function<void(Agent&, const Tree&)> deeds[] = {
      [](Agent& agent, const Tree& tree) { tree->Transition(agent); },
      [](Agent& agent, const Tree&) { agent.Context.clear(); },
      [](Agent&, const Tree& tree) {
        const auto parallel =
            tree->GetChild<QVTreeNode>(1)->GetChild<QVTreeNode>(0)->GetChild<QVTreeNode>(1);
        for (int i = 0; i < 70; ++i) parallel->AddChild(std::make_shared<Action>('x'));
      }};
  for (const auto& deed : deeds) {
    for (std::string when : {"+a", "a", "-a:1", "+b", "b", "-b:1", "c", "-c:2", "f"}) {
      const Tree tree = Nested();
      Agent agent;
      bool done = false;
      agent.after = [&](const std::string& note) {
        if (note == when && !std::exchange(done, true)) deed(agent, tree);
      };
      Live(agent, tree);
      EXPECT_TRUE(done) << when;
      agent.failing = "";
      agent.Stop(tree);
      EXPECT_EQ(agent.Tick(tree), "+f f -f:1 =1") << when;
    }
  }
}

}  // namespace
