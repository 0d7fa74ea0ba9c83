#include "platform/world/world.h"

#include "platform/base/immortal.h"
#include "platform/device/console.h"
#include "platform/world/scene_object.h"

namespace platform {
namespace {

struct Lists {
  std::vector<Ref<SceneObject>> roots;
  std::vector<Ref<Component>> components;
};

}  // namespace

const std::vector<Ref<SceneObject>>& World::Roots() { return Immortal<Lists>().roots; }

void World::AddRoot(const Ref<SceneObject>& root) { Immortal<Lists>().roots.push_back(root); }

void World::RemoveRoot(const Ref<SceneObject>& root) { std::erase(Immortal<Lists>().roots, root); }

void World::AddComponent(const Ref<Component>& component) {
  Immortal<Lists>().components.push_back(component);
}

// Both walks go by index, because a callback may append to the list.

void World::StartComponents() {
  auto& components = Immortal<Lists>().components;
  std::erase(components, nullptr);
  for (size_t i = 0; i < components.size(); ++i) {
    Component* const component = components[i].Get();
    if (!component || !component->live_ || component->started_) continue;
    component->started_ = true;
    RunGuarded([&] { component->OnStart(); });
  }
}

void World::StepComponents() {
  const auto& components = Immortal<Lists>().components;
  for (size_t i = 0; i < components.size(); ++i) {
    Component* const component = components[i].Get();
    if (component && component->live_ && component->started_) {
      RunGuarded([&] { component->OnFrame(); });
    }
  }
}

}  // namespace platform
