/*
 * Measures what one behaviour tree costs when 10,000 agents share it, in time, heap and
 * allocations. `GuardedSequences` builds the tree, and each `Agent` is the working data handed to
 * it. `TickAgents` runs one tick untimed, so that first-time allocations fall outside the loop,
 * then times the rest.
 */
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "client/behaviour_tree/behaviour_tree.h"
#include "tests/support/allocation_counter.h"

namespace {

using namespace QVLib::BehaviorTree;

constexpr int kAgents = 10'000;
constexpr int kBranches = 4;

struct Agent : QVWorkingData {
  // Each guard compares this with its own number: at 3, those of branches 0, 1 and 2 are false and
  // the last is true.
  int branch = kBranches - 1;
  int64_t steps = 0;
};

class Walk : public QVActionNode {
  int OnExecute(QVWorkingData& data) override {
    ++static_cast<Agent&>(data).steps;
    return QVRunningStatus::EXECUTING;
  }
};

std::shared_ptr<QVBTTreeNodeBase> GuardedSequences() {
  auto root = std::make_shared<QVPrioritySelector>();
  for (int branch = 0; branch < kBranches; ++branch) {
    auto guard = std::make_shared<QVPreconditionSimpleLeaf>(
        [branch](QVWorkingData& data) { return static_cast<Agent&>(data).branch == branch; });
    auto sequence = std::make_shared<QVSequenceNode>()->SetPrecondition(guard);
    for (int i = 0; i < 3; ++i) sequence->AddChild(std::make_shared<Walk>());
    root->AddChild(sequence);
  }
  return root;
}

// Budget: 150 ns an agent and tick, no allocation once warm, 512 bytes an agent.
void TickAgents(benchmark::State& state) {
  // Reference counts cost less in a process that has never had a second thread; a game has.
  std::thread([] {}).join();

  const auto tree = GuardedSequences();
  // Made after the tree, so `bytes` covers the agents and what their first tick leaves allocated,
  // but not the tree.
  const support::AllocationCounter cold;
  std::vector<Agent> agents(kAgents);
  const auto tick = [&] {
    for (Agent& agent : agents) {
      if (tree->Evaluate(agent)) tree->Update(agent);
    }
  };
  tick();
  const int64_t bytes = cold.LiveBytes();

  const support::AllocationCounter warm;
  for (auto _ : state) tick();
  const int64_t allocations = warm.Allocations();

  // The untimed tick is the extra one: after 500 timed ticks the last agent must have taken 501
  // steps.
  if (agents.back().steps != state.iterations() + 1) state.SkipWithError("the action did not run");
  state.counters["per_agent_tick"] = {
      kAgents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
  state.counters["bytes_per_agent"] = static_cast<double>(bytes) / kAgents;
  state.counters["warm_allocations"] = allocations;
}
BENCHMARK(TickAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
