#pragma once

#include <memory>

#include "client/behaviour_tree/qv_bt_tree_node_base.h"

namespace QVLib::BehaviorTree {

/// The base of a game's actions. For each agent it is entered, executed on every tick until it
/// answers a finished status, and exited; all three can fall in one tick.
class QVActionNode : public QVBTTreeNodeBase {
 public:
  static constexpr int ACTION_READY = 0;
  static constexpr int ACTION_RUNNING = 1;
  static constexpr int ACTION_FINISHED = 2;

  bool IsReady(QVWorkingData& workingData) const;
  bool IsRunning(QVWorkingData& workingData) const;

  /// True only inside the `OnExit` of an action that ended by itself.
  bool IsFinished(QVWorkingData& workingData) const;

 protected:
  QVActionNode() : QVBTTreeNodeBase(0) {}

  int OnUpdate(QVWorkingData& workingData) override;
  void OnTransition(QVWorkingData& workingData) override;

  virtual void OnEnter(QVWorkingData&) {}
  virtual int OnExecute(QVWorkingData&) { return QVRunningStatus::FINISHED; }

  /// Once for each `OnEnter`: with the status that ended the action, or with `TRANSITION`.
  virtual void OnExit(QVWorkingData&, int /*runningStatus*/) {}

  /// The subclass's own object for this agent: made on first use, and kept across exits. Asking for
  /// another type later throws `std::bad_cast`.
  template <class T>
  T& GetUserContextData(QVWorkingData& workingData) const {
    return Record(workingData).GetUserData<T>();
  }

 private:
  class ActionNodeContext : public IQVTreeNodeContext {
   public:
    template <class T>
    T& GetUserData() {
      if (!_userData) _userData = std::make_unique<UserData<T>>();
      return dynamic_cast<UserData<T>&>(*_userData).value;
    }

    int status = ACTION_READY;
    bool needExit = false;

   private:
    // In place of `std::any`, which refuses a type that cannot be copied.
    template <class T>
    struct UserData final : IQVTreeNodeContext {
      T value{};
    };

    std::unique_ptr<IQVTreeNodeContext> _userData;
  };

  ActionNodeContext& Record(QVWorkingData& workingData) const {
    return GetContext<ActionNodeContext>(workingData);
  }

  void Exit(QVWorkingData& workingData, int runningStatus);
};

}  // namespace QVLib::BehaviorTree
