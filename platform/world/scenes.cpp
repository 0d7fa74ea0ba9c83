/*
 * Replaces the running scene with one read from a JSON file. `Load` reads and activates inside the
 * call, while `LoadAsync` queues a request that `AdvanceLoads` takes up in the frame's scene step,
 * oldest first. Reading comes before any destruction, so a failed read leaves the old scene as it
 * was.
 */
#include "platform/world/scenes.h"

#include <deque>

#include "platform/base/files.h"
#include "platform/base/immortal.h"
#include "platform/content/builtin_resources.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "platform/world/clock.h"
#include "platform/world/frame.h"

namespace platform {
namespace {

struct Loads {
  std::deque<std::shared_ptr<SceneLoad>> queue;
  bool failed = false;
};

Ref<Template> Read(const std::string& name) {
  try {
    const auto path = ContainedPath(Device::Current().app_folder + "/Scenes", name + ".json");
    if (!path) throw std::invalid_argument("the name leads out of the package");
    return Template::ParseScene(ReadFile(*path), BuiltinResources::LoadFile);
  } catch (const std::exception& error) {
    throw std::runtime_error("cannot load the scene " + name + ": " + error.what());
  }
}

void Activate(const Template& scene) {
  for (const auto& root : SceneObject::Roots()) {
    // Destroying one root may destroy another in this copied list, hence the null check.
    if (root && !root->IsKeptAcrossScenes()) root->DestroyNow();
  }
  detail::RestartSceneTime();
  scene.Clone();
}

const FrameTask kLoading(FrameStep::SceneLoads, Scenes::AdvanceLoads);

}  // namespace

void Scenes::Load(const std::string& name) { Activate(*Read(name)); }

std::shared_ptr<SceneLoad> Scenes::LoadAsync(const std::string& name) {
  return Immortal<Loads>().queue.emplace_back(std::make_shared<SceneLoad>(name));
}

bool Scenes::HasFailedLoad() { return Immortal<Loads>().failed; }

void Scenes::AdvanceLoads() {
  auto& loads = Immortal<Loads>();
  if (loads.queue.empty()) return;
  const auto load = loads.queue.front();
  if (!load->scene_) {
    RunGuarded([&] { load->scene_ = Read(load->name_); });
    // With no other load ahead, one frame reads the scene and the next can activate it; while
    // activation is held back, the loads behind wait too.
    if (load->scene_) return;
    loads.failed = true;
    loads.queue.pop_front();
  } else if (load->allow_activation_) {
    loads.queue.pop_front();
    Activate(*std::exchange(load->scene_, nullptr));
    load->done_ = true;
  }
}

}  // namespace platform
