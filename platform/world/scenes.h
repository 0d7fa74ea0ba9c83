#pragma once

#include <memory>
#include <string>

#include "platform/world/template.h"

namespace platform {

/// A scene that is being loaded over frames.
class SceneLoad {
 public:
  explicit SceneLoad(std::string name) : name_(std::move(name)) {}

  /// 0 at first, 0.9 when only the activation is left, 1 when done. It stays 0 for a scene that
  /// cannot be read.
  float Progress() const { return done_ ? 1.f : scene_ ? 0.9f : 0.f; }
  bool IsDone() const { return done_; }

  /// True at first. While it is false, the old scene stays.
  void SetAllowActivation(bool allow) { allow_activation_ = allow; }

 private:
  friend class Scenes;

  std::string name_;
  Ref<Template> scene_;
  bool allow_activation_ = true;
  bool done_ = false;
};

/// The scenes of the application package, "Scenes/NAME.json". Their assets are built-in resources.
/// Activating one destroys every root that is not kept across scenes. Main thread only.
class Scenes {
 public:
  /// Throws `std::runtime_error`, with the old scene untouched, when the scene cannot be read.
  static void Load(const std::string& name);

  /// Reads the scene in one frame and activates it in a later one. A scene that cannot be read is
  /// an error line, and its load never ends.
  static std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);

  /// Whether `LoadAsync` has met such a scene, which means that the package is unusable.
  static bool HasFailedLoad();

  /// The frame's step.
  static void AdvanceLoads();
};

}  // namespace platform
