#pragma once

#include <functional>
#include <string>

#include "platform/world/type_registry.h"
#include "tests/support/sandbox.h"

namespace platform {

/// Writes each of its callbacks to `trace` as "OBJECT.callback", then calls `hook` with its name.
class Probe : public Component {
 public:
  static inline support::Lines trace;

  static void Describe(Type& type) {
    Component::Describe(type);
    type.Field("number", &Probe::number)
        .Field("other", &Probe::other)
        .Field("objects", &Probe::objects)
        .Field("asset", &Probe::asset)
        .Method("Hear", &Probe::Note);
  }

  static support::Lines TakeTrace() { return std::exchange(trace, {}); }

  int number = 0;
  Ref<Probe> other;
  std::vector<Ref<SceneObject>> objects;
  Ref<Object> asset;
  int number_of_other_at_creation = 0;
  std::function<void(const std::string&)> hook;

 protected:
  void OnCreate() override {
    if (other) number_of_other_at_creation = other->number;
    Note("create");
  }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const std::string& callback) {
    trace.push_back(Name() + "." + callback);
    if (hook) hook(callback);
  }
};

inline const Registration<Probe> kProbe("Probe");

}  // namespace platform
