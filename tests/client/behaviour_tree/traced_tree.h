#pragma once

#include <fmt/core.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "client/behaviour_tree/behaviour_tree.h"

namespace traced {

using namespace QVLib::BehaviorTree;

/// An agent that dictates what its actions do, and notes what they did: "+a" for an enter, "a" for
/// an execute, "-a:1" for an exit with its status, and "=1" for the answer of the whole tick.
struct Agent : QVWorkingData {
  /// Every action answers `FINISHED` unless it is named here.
  std::map<char, int> answers;
  /// The actions that fail their evaluation.
  std::string failing;
  /// Runs after each note.
  std::function<void(const std::string& note)> after;

  /// Answers the notes of one tick, or "fails".
  std::string Tick(const std::shared_ptr<QVBTTreeNodeBase>& tree) {
    return tree->Evaluate(*this) ? Update(tree) : "fails";
  }

  std::string Update(const std::shared_ptr<QVBTTreeNodeBase>& tree) {
    const int status = tree->Update(*this);
    return fmt::format("{}={}", std::exchange(trace, {}), status);
  }

  std::string Stop(const std::shared_ptr<QVBTTreeNodeBase>& tree) {
    tree->Transition(*this);
    return std::exchange(trace, {}) + "stopped";
  }

  void Note(const std::string& note) {
    trace += note + " ";
    if (after) after(note);
  }

  std::string trace;
};

class Action : public QVActionNode {
 public:
  explicit Action(char letter) : letter_(letter) {}

  using QVActionNode::GetUserContextData;

 private:
  static Agent& Of(QVWorkingData& data) { return static_cast<Agent&>(data); }

  bool InternalEvalute(QVWorkingData& data) override {
    return Of(data).failing.find(letter_) == std::string::npos;
  }

  void OnEnter(QVWorkingData& data) override { Of(data).Note({'+', letter_}); }

  int OnExecute(QVWorkingData& data) override {
    Of(data).Note({letter_});
    return Of(data).answers.try_emplace(letter_, QVRunningStatus::FINISHED).first->second;
  }

  void OnExit(QVWorkingData& data, int status) override {
    Of(data).Note(fmt::format("-{}:{}", letter_, status));
  }

  const char letter_;
};

/// A composite with one action for each letter.
template <class Composite, class... Args>
std::shared_ptr<Composite> Over(std::string_view letters, Args... args) {
  auto node = std::make_shared<Composite>(args...);
  for (char letter : letters) node->AddChild(std::make_shared<Action>(letter));
  return node;
}

}  // namespace traced
