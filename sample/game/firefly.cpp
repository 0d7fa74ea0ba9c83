/*
 * Moves a firefly between two ends and lets it rest when its energy is spent. The behaviour tree's
 * nodes work on one shared `Agent`: flying drains the energy, resting restores it, and both set
 * the flag that the precondition of `Rest` reads. The component runs the tree in its frame step
 * and then shows the agent's place and activity.
 */
#include <algorithm>
#include <cmath>

#include "client/behaviour_tree/behaviour_tree.h"
#include "client/settings/localization_helper.h"
#include "platform/ui/text.h"
#include "platform/world/clock.h"
#include "platform/world/type_registry.h"

namespace sample {
namespace {

using namespace QVLib::BehaviorTree;
using platform::Clock;

constexpr float kRange = 240;
constexpr float kSpeed = 110;
// From the middle, a full charge covers about 6 * 110 = 660: 240 to the right end and 420 back, so
// the first rest comes near -180, in mid-flight.
constexpr float kSecondsAloft = 6;
constexpr float kSecondsAtRest = 2;

struct Agent : QVWorkingData {
  // The cast is not checked, so the tree must be run with an `Agent`, as `Firefly` does.
  static Agent& Of(QVWorkingData& data) { return static_cast<Agent&>(data); }

  float x = 0;
  float energy = 1;
  bool tired = false;
  /// A key of the text table.
  std::string activity;
};

class FlyTo final : public QVActionNode {
 public:
  explicit FlyTo(float goal) : goal_(goal) {}

 private:
  void OnEnter(QVWorkingData& data) override { Agent::Of(data).activity = "Game_Patrolling"; }

  int OnExecute(QVWorkingData& data) override {
    Agent& agent = Agent::Of(data);
    const float step = kSpeed * Clock::FrameTime();
    // The goal is clamped to one step around the present place, so the last step lands on it
    // exactly and the comparison below can be exact. With a step of 2, 230 becomes 232 and 239
    // becomes 240.
    agent.x = std::clamp(goal_, agent.x - step, agent.x + step);
    agent.energy -= Clock::FrameTime() / kSecondsAloft;
    agent.tired = agent.energy <= 0;
    return agent.x == goal_ ? QVRunningStatus::FINISHED : QVRunningStatus::EXECUTING;
  }

  const float goal_;
};

class Rest final : public QVActionNode {
  void OnEnter(QVWorkingData& data) override { Agent::Of(data).activity = "Game_Resting"; }

  int OnExecute(QVWorkingData& data) override {
    Agent& agent = Agent::Of(data);
    agent.energy += Clock::FrameTime() / kSecondsAtRest;
    // Stays tired until the energy is full again, not merely above zero; otherwise it would take
    // off after a single frame of rest.
    agent.tired = agent.energy < 1;
    return agent.tired ? QVRunningStatus::EXECUTING : QVRunningStatus::FINISHED;
  }
};

std::shared_ptr<QVBTTreeNodeBase> MakeTree() {
  const auto tired = std::make_shared<QVPreconditionSimpleLeaf>(
      [](QVWorkingData& data) { return Agent::Of(data).tired; });
  const auto patrol = std::make_shared<QVSequenceNode>()
                          ->AddChild(std::make_shared<FlyTo>(kRange))
                          ->AddChild(std::make_shared<FlyTo>(-kRange));
  return std::make_shared<QVPrioritySelector>()
      ->AddChild(std::make_shared<Rest>()->SetPrecondition(tired))
      ->AddChild(patrol);
}

/// Flies to and fro and rests when it is tired, as its behaviour tree decides.
class Firefly final : public platform::Component {
 public:
  static void Describe(platform::Type& type) { type.Field("label", &Firefly::label_); }

 private:
  void OnFrame() override {
    // When the tree finds nothing to run, the place and the label stay as they were for this
    // frame.
    if (!tree_->Evaluate(agent_)) return tree_->Transition(agent_);
    tree_->Update(agent_);
    // The height depends on the place, not on time, so the firefly hangs still while it rests. One
    // wave is 30 * 2 pi, about 188, long.
    platform::Rectangle::Of(Owner())->SetAnchoredPosition({agent_.x, 8 * std::sin(agent_.x / 30)});
    label_->SetContent(QVLib::LocalizationHelper::FormatString(agent_.activity));
  }

  const std::shared_ptr<QVBTTreeNodeBase> tree_ = MakeTree();
  Agent agent_;
  platform::Ref<platform::Text> label_;
};

const platform::Registration<Firefly> kFirefly("Firefly");

}  // namespace
}  // namespace sample
