#pragma once

#include <optional>
#include <string>

namespace platform {

/// The names of the 32 layers that scene objects are on: the built-in resource "Layers.json", a
/// list of names that begins with layer 0's. Without it there is only "Default", for layer 0.
class LayerTable {
 public:
  /// Nothing when no layer has that name. A damaged table is an error line and names none.
  static std::optional<int> Find(const std::string& name);
};

}  // namespace platform
