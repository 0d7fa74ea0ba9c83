#pragma once

#include <string>
#include <typeinfo>

#include "platform/base/text.h"
#include "platform/world/scene_object.h"

namespace QVLib {

/// The class's name without its namespace or enclosing classes; template arguments stay whole:
/// "Holder<Outer.Inner>" for `game::Holder<Outer::Inner>`.
inline std::string SimpleName(const std::type_info& type) {
  const std::string name = platform::DottedName(type);
  size_t start = 0;
  int depth = 0;
  for (size_t at = 0; at < name.size(); ++at) {
    const char c = name[at];
    if (c == '<' || c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == '>' || c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (c == '.' && depth == 0) {
      start = at + 1;
    }
  }
  return name.substr(start);
}

/// A `T` that is already in the scene, or else a new one on an object that is named "_" and the
/// class's simple name and survives scene loads.
template <class T>
platform::Ref<T> FindOrCreateHost() {
  if (const auto found = platform::SceneObject::FindComponent<T>()) return found;
  const auto host = platform::SceneObject::Create("_" + SimpleName(typeid(T)));
  host->KeepAcrossScenes();
  return host->AddComponent<T>();
}

}  // namespace QVLib
