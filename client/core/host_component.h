#pragma once

#include <string>

#include "platform/base/text.h"
#include "platform/world/scene_object.h"

namespace QVLib {

/// A `T` that is already in the scene, or else a new one on an object that is named "_" and the
/// class's name and survives scene loads.
template <class T>
platform::Ref<T> FindOrCreateHost() {
  if (const auto found = platform::SceneObject::FindComponent<T>()) return found;
  const std::string name = platform::DottedName(typeid(T));
  const auto host = platform::SceneObject::Create("_" + name.substr(name.rfind('.') + 1));
  host->KeepAcrossScenes();
  return host->AddComponent<T>();
}

}  // namespace QVLib
