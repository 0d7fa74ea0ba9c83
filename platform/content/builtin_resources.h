#pragma once

#include <string>

#include "platform/content/asset_request.h"
#include "platform/content/assets.h"

namespace platform {

/// The assets in the application package's "Resources" folder. They refer only to each other, so
/// nothing that is downloaded can take one away. Main thread only.
class BuiltinResources {
 public:
  /// `name` is a path below the folder, without the extension. Null when no asset of that name has
  /// the type.
  static Ref<Object> Load(const std::string& name, AssetType type);
  static AssetRequest LoadAsync(const std::string& name, AssetType type);

  /// By its path with the extension, as a template refers to it.
  static Ref<Object> LoadFile(const std::string& path);
};

}  // namespace platform
