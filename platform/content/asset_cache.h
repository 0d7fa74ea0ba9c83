#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/base/bytes.h"
#include "platform/world/template.h"

namespace platform {

/// The assets taken from one source, a bundle or the built-in resources, so that asking twice gives
/// the same object. The extension of a path decides what its file becomes:
///
///     .prefab                         Template
///     .png                            Sprite
///     .ttf .ttc .otf                  Font
///     .shader                         Shader
///     .asset .mat .shadervariants     a registered class, as {"type": NAME, FIELD: VALUE, ...}
///     any other                       TextAsset
class AssetCache {
 public:
  /// Answers nothing when the source has no such file.
  using FileReader = std::function<std::optional<Bytes>(const std::string& path)>;

  /// `find_reference` finds the assets that these assets refer to.
  AssetCache(FileReader read_file, AssetFinder find_reference);
  AssetCache(const AssetCache&) = delete;
  AssetCache& operator=(const AssetCache&) = delete;
  ~AssetCache();

  /// Null when there is no such file; one that is damaged is also an error line.
  Ref<Object> Load(const std::string& path);

  /// Destroys every asset that was taken, whoever holds it.
  void DestroyAll();

 private:
  friend void UnloadUnusedAssets();

  FileReader read_file_;
  AssetFinder find_reference_;
  std::unordered_map<std::string, Ref<Object>> assets_;
  std::set<std::string> loading_;
};

/// Frees every loaded asset that nothing refers to any more.
void UnloadUnusedAssets();

}  // namespace platform
