#pragma once

#include <optional>
#include <string>

#include "platform/base/zip.h"
#include "platform/content/asset_cache.h"
#include "platform/content/asset_request.h"
#include "platform/content/assets.h"

namespace platform {

/// An open asset bundle: a zip archive whose entry names are asset paths. What one of its assets
/// refers to is looked for in this bundle, then in the other open ones, then among the built-in
/// resources. It stays open until it is unloaded. Main thread only.
class Bundle final : public Object {
 public:
  /// Null when the file is missing or no archive.
  static Ref<Bundle> LoadFromFile(const std::string& path);

  explicit Bundle(ZipReader archive);

  /// Null when the bundle has no such asset, or one of another type.
  Ref<Object> LoadAsset(const std::string& path, AssetType type = {});

  /// Finds nothing when the bundle is unloaded first.
  AssetRequest LoadAssetAsync(const std::string& path, AssetType type = {});

  void LoadAllAssets();

  /// Whether this is a bundle of scenes (".scene" entries) and not of assets.
  bool HoldsScenes() const { return holds_scenes_; }

  /// Closes and destroys the bundle. The assets taken from it live on, unless `with_assets` is set.
  void Unload(bool with_assets);

 protected:
  void Dismantle() override;

 private:
  std::optional<Bytes> Read(const std::string& path);
  Ref<Object> FindReference(const std::string& path);

  std::optional<ZipReader> archive_;
  AssetCache assets_;
  bool holds_scenes_ = false;
};

}  // namespace platform
