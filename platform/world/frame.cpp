/*
 * Runs the steps of a frame in a fixed order, and tears the world down. FrameTask objects add
 * functions to a shared list, which RunTasks goes through once for each step that has tasks.
 */
#include "platform/world/frame.h"

#include <stdexcept>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/device/console.h"
#include "platform/world/clock.h"
#include "platform/world/scene_object.h"
#include "platform/world/world.h"

namespace platform {
namespace {

struct FrameState {
  std::vector<std::pair<FrameStep, void (*)()>> tasks;
  bool running = false;
};

void RunTasks(FrameStep step) {
  const auto& tasks = Immortal<FrameState>().tasks;
  // By index: a task may load a module that brings tasks of its own.
  for (size_t i = 0; i < tasks.size(); ++i) {
    // Copied, because the list may move its elements while the task runs.
    const auto [task_step, task] = tasks[i];
    if (task_step == step) RunGuarded(task);
  }
}

void FinishFrame() {
  detail::FinishDestruction();
  detail::SweepRoutines();
}

}  // namespace

FrameTask::FrameTask(FrameStep step, void (*task)()) {
  Immortal<FrameState>().tasks.emplace_back(step, task);
}

void RunFrame(double seconds, const std::function<void()>& draw) {
  bool& running = Immortal<FrameState>().running;
  // When this throws, the flag stays true, so the frame that is running keeps its guard.
  if (std::exchange(running, true)) throw std::logic_error("a frame is already running");

  detail::AdvanceClocks(seconds);
  RunTasks(FrameStep::AndroidMessages);
  RunTasks(FrameStep::PointerInput);
  RunTasks(FrameStep::Http);
  World::StartComponents();
  RunTasks(FrameStep::Triggers);
  World::StepComponents();
  detail::ResumeWaitingRoutines();
  RunTasks(FrameStep::Tweens);
  RunTasks(FrameStep::Animations);
  RunTasks(FrameStep::SceneLoads);
  // An exception that got out here would skip the reset of `running`, and every later frame would
  // be refused.
  if (draw) RunGuarded(draw);
  detail::ResumeEndOfFrameRoutines();
  FinishFrame();

  running = false;
}

void DestroyWorld() {
  // A destruction callback may make new objects.
  while (!World::Roots().empty()) {
    for (const auto& root : SceneObject::Roots()) {
      // Destroying an earlier root may have ended this one too.
      if (root) root->DestroyNow();
    }
  }
  FinishFrame();
}

}  // namespace platform
