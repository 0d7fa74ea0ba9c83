#pragma once

/// Behaviour trees. A tree is built once and holds no agent's state: all that changes while it runs
/// is in the agent's `QVWorkingData`. So several threads may tick one finished tree, each for
/// agents of its own.
///
///   using namespace QVLib::BehaviorTree;
///
///   struct Guard : QVWorkingData {
///     int distance = 3;
///   };
///
///   class Approach : public QVActionNode {
///     int OnExecute(QVWorkingData& data) override {
///       const bool arrived = --static_cast<Guard&>(data).distance <= 0;
///       return arrived ? QVRunningStatus::FINISHED : QVRunningStatus::EXECUTING;
///     }
///   };
///   class Strike : public QVActionNode {};
///   class Patrol : public QVActionNode {};
///
///   auto enemyNear = std::make_shared<QVPreconditionSimpleLeaf>(
///       [](QVWorkingData& data) { return static_cast<Guard&>(data).distance < 10; });
///   auto attack = std::make_shared<QVSequenceNode>()
///                     ->SetPrecondition(enemyNear)
///                     ->AddChild(std::make_shared<Approach>())
///                     ->AddChild(std::make_shared<Strike>());
///   auto tree = std::make_shared<QVPrioritySelector>()
///                   ->AddChild(attack)
///                   ->AddChild(std::make_shared<Patrol>());
///
///   Guard guard;
///   if (tree->Evaluate(guard)) {  // Once a frame.
///     tree->Update(guard);
///   } else {
///     tree->Transition(guard);
///   }

#include "client/behaviour_tree/qv_action_node.h"
#include "client/behaviour_tree/qv_black_board.h"
#include "client/behaviour_tree/qv_loop_node.h"
#include "client/behaviour_tree/qv_parallel_node.h"
#include "client/behaviour_tree/qv_precondition.h"
#include "client/behaviour_tree/qv_priority_selector.h"
#include "client/behaviour_tree/qv_sequence_node.h"
