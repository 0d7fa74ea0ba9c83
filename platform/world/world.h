#pragma once

#include <vector>

#include "platform/world/object.h"

namespace platform {

class Component;
class SceneObject;

/// The lists behind the scene: its roots, and its components in order of creation. For this
/// folder's own use.
class World {
 public:
  static const std::vector<Ref<SceneObject>>& Roots();
  static void AddRoot(const Ref<SceneObject>& root);
  static void RemoveRoot(const Ref<SceneObject>& root);

  static void AddComponent(const Ref<Component>& component);

  static void StartComponents();
  static void StepComponents();
};

}  // namespace platform
