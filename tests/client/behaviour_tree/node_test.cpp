#include <gmock/gmock.h>

#include <climits>
#include <set>
#include <thread>

#include "tests/client/behaviour_tree/traced_tree.h"

namespace {

using namespace traced;
using testing::ElementsAre;

struct Plain : QVBTTreeNodeBase {
  Plain() : QVBTTreeNodeBase(0) {}
  using QVBTTreeNodeBase::GetContext;
  using QVBTTreeNodeBase::UniqueIdCount;
};

TEST(RunningStatus, EveryCodeIsAnErrorASuccessOrStillRunning) {
  const std::pair<int, char> cases[] = {{-5, 'e'},  {-1, 'e'},  {0, 'r'},    {1, 's'},   {2, 'r'},
                                        {100, 'r'}, {999, 'r'}, {1000, 's'}, {1500, 's'}};
  for (const auto& [status, kind] : cases) {
    SCOPED_TRACE(status);
    EXPECT_EQ(QVRunningStatus::IsError(status), kind == 'e');
    EXPECT_EQ(QVRunningStatus::IsOK(status), kind == 's');
    EXPECT_EQ(QVRunningStatus::IsExecuting(status), kind == 'r');
    EXPECT_EQ(QVRunningStatus::IsFinished(status), kind != 'r');
  }
}

TEST(TreeNode, ChildrenAreCheckedForIndexAndType) {
  const auto child = std::make_shared<Plain>();
  const auto node = std::make_shared<Plain>()->AddChild(child)->AddChild(child);
  EXPECT_THROW(node->AddChild(nullptr), std::invalid_argument);

  EXPECT_EQ(node->GetChildCount(), 2);
  EXPECT_EQ(node->GetChild<Plain>(0), child);
  EXPECT_EQ(node->TryGetChild<QVTreeNode>(1), child);
  for (int index : {-1, 2}) {
    EXPECT_THROW(node->GetChild<Plain>(index), std::out_of_range);
    EXPECT_EQ(node->TryGetChild<Plain>(index), nullptr);
  }
  EXPECT_THROW(node->GetChild<Action>(0), std::bad_cast);
  EXPECT_THROW(node->TryGetChild<Action>(0), std::bad_cast);

  const auto misbuilt =
      std::make_shared<QVSequenceNode>()->AddChild(std::make_shared<QVTreeNode>(0));
  EXPECT_THROW(Agent().Tick(misbuilt), std::bad_cast);
}

TEST(TreeNode, TheParentLinkNeitherOwnsNorDangles) {
  struct SelfBuilt : QVSequenceNode {
    explicit SelfBuilt(std::shared_ptr<Plain> child) { AddChild(child)->AddChild(child); }
  };
  const auto child = std::make_shared<Plain>();
  auto first = std::make_shared<Plain>()->AddChild(child);
  auto second = std::make_shared<SelfBuilt>(child);
  EXPECT_EQ(child->GetParent(), second);
  first.reset();
  EXPECT_EQ(child->GetParent(), second);
  second.reset();
  EXPECT_EQ(child->GetParent(), nullptr);

  auto stranger = std::make_shared<Plain>();
  child->SetParent(stranger);
  EXPECT_EQ(child->GetParent(), stranger);
  stranger.reset();
  EXPECT_EQ(child->GetParent(), nullptr);
}

TEST(TreeNode, IdsStartAtOneAndWrapThroughZero) {
  EXPECT_EQ(Plain().GetHashCode(), 1);
  QVPreconditionSimpleLeaf takes_no_id(nullptr);
  EXPECT_EQ(Plain().GetHashCode(), 2);
  Plain::UniqueIdCount = INT_MAX - 1;
  for (int id : {INT_MAX, 0, 1}) EXPECT_EQ(Plain().GetHashCode(), id);
}

TEST(TreeNode, IdsAreUniqueAcrossThreads) {
  std::vector<int> ids(4000);
  std::vector<std::thread> threads;
  for (int start = 0; start < 4000; start += 1000) {
    threads.emplace_back([&, start] {
      for (int i = start; i < start + 1000; ++i) ids[i] = Plain().GetHashCode();
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
}

TEST(TreeNode, KeepsOneRecordForEachAgent) {
  struct Record : IQVTreeNodeContext {
    int value = 7;
  };
  struct Wider : Record {};
  Plain node, other;
  QVWorkingData one, two;
  node.GetContext<Wider>(one).value = 8;
  EXPECT_EQ(node.GetContext<Record>(one).value, 8);
  EXPECT_EQ(other.GetContext<Record>(one).value, 7);
  EXPECT_EQ(node.GetContext<Record>(two).value, 7);
  EXPECT_THROW(node.GetContext<Wider>(two), std::bad_cast);
}

TEST(ActionNode, EntersOnceExecutesEachTickAndExitsWithItsStatus) {
  const auto action = std::make_shared<Action>('a');
  Agent agent;
  EXPECT_EQ(agent.Stop(action), "stopped");
  const std::pair<int, std::string> ticks[] = {
      {1, "+a a -a:1 =1"},       {0, "+a a =0"},         {2, "a =2"},
      {1000, "a -a:1000 =1000"}, {-3, "+a a -a:-3 =-3"}, {100, "+a a =100"}};
  for (const auto& [answer, trace] : ticks) {
    agent.answers['a'] = answer;
    EXPECT_EQ(agent.Tick(action), trace);
  }
  EXPECT_EQ(Agent().Tick(action), "+a a -a:1 =1");
  EXPECT_EQ(agent.Stop(action), "-a:2 stopped");
  EXPECT_EQ(agent.Tick(action), "+a a =100");
}

TEST(ActionNode, HooksSeeTheStateOfTheirStep) {
  const auto action = std::make_shared<Action>('a');
  Agent agent;
  std::vector<std::string> seen;
  agent.after = [&](const std::string& note) {
    if (action->IsReady(agent)) seen.push_back(note + " ready");
    if (action->IsRunning(agent)) seen.push_back(note + " running");
    if (action->IsFinished(agent)) seen.push_back(note + " finished");
  };
  agent.Tick(action);
  agent.answers['a'] = 0;
  agent.Tick(action);
  agent.Stop(action);
  EXPECT_THAT(seen, ElementsAre("+a ready", "a running", "-a:1 finished", "+a ready", "a running",
                                "-a:2 running"));
}

TEST(ActionNode, TheUserObjectIsTheAgentsOwnAndOutlivesExits) {
  using Memory = std::unique_ptr<int>;
  const auto action = std::make_shared<Action>('a');
  Agent agent, other;
  action->GetUserContextData<Memory>(agent) = std::make_unique<int>(5);
  agent.Tick(action);
  agent.Stop(action);
  EXPECT_THAT(action->GetUserContextData<Memory>(agent), testing::Pointee(5));
  EXPECT_EQ(action->GetUserContextData<int>(other), 0);
  EXPECT_THROW(action->GetUserContextData<int>(agent), std::bad_cast);
}

TEST(ActionNode, AnExitThatThrowsOrStopsItsActionRunsOnce) {
  const auto action = std::make_shared<Action>('a');
  Agent agent;
  agent.answers['a'] = -3;
  agent.after = [&](const std::string& note) {
    if (note == "-a:-3") action->Transition(agent);
  };
  EXPECT_EQ(agent.Tick(action), "+a a -a:-3 =-3");

  agent.after = [](const std::string& note) {
    if (note == "-a:-3") throw std::runtime_error("boom");
  };
  EXPECT_THROW(agent.Tick(action), std::runtime_error);
  agent.answers['a'] = 0;
  EXPECT_EQ(agent.Tick(action), "+a a -a:-3 +a a =0");
}

}  // namespace
