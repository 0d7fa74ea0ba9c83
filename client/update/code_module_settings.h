#pragma once

#include <string>
#include <vector>

#include "platform/base/json_mapping.h"

namespace ZR {

/// Names the game's code. It is an asset, as the modules are, so an update can change both.
struct CodeModuleSettings {
  static constexpr const char* kAssetPath = "Assets/Contents/Code/CodeModuleSettings.json";

  /// The modules that are compiled into the client; the loader does not read this.
  std::vector<std::string> AOTAssemblyFiles;
  /// The asset paths of the game-logic modules, in loading order.
  std::vector<std::string> DynamicAssemblyFiles;

  PLATFORM_JSON_FIELDS(AOTAssemblyFiles, DynamicAssemblyFiles)
};

}  // namespace ZR
