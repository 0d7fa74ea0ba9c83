#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/core/qv_singleton.h"
#include "client/resource/ab_config.h"
#include "platform/content/bundle.h"

class ResourceItem;

/// One loaded bundle. `Bundle` is null once it has been unloaded; a later load makes a new item.
struct AssetBundleItem {
  std::string strBundleName;
  platform::Ref<platform::Bundle> Bundle;
  int ReferenceCount = 0;
};

/// One bundle, as the first entry of the config that names it describes it.
struct BundleInfo {
  std::string strBundleName;
  std::string BundleHash;
  std::string BundleMD5;
  std::vector<std::string> BundleDepList;
};

/// Knows from the bundle config which bundles an asset path needs, loads them, and unloads each
/// when its last reference is given back. Main thread only.
class AssetBundleManager : public QVLib::QVSingleton<AssetBundleManager> {
 public:
  using References = std::vector<std::shared_ptr<AssetBundleItem>>;

  /// The key for a bundle version, if it has one. Bundles are loaded without it.
  std::function<std::optional<std::string>(int version)> OnDecrypthCallback;

  /// Reads the config: the downloaded one, else the packaged one, else the built-in one. When the
  /// first that exists cannot be parsed there is no config, since an older one would not describe
  /// the downloaded bundles.
  void Initialize();

  /// Unloads every bundle, sparing the assets taken from it, and reads the config again. Does
  /// nothing before the first `Initialize`.
  void ReInitialize();

  /// Unloads every bundle together with the assets taken from it.
  void Terminate();

  /// Whether a config has been parsed.
  bool IsInitialize() const { return m_bIsInitialize; }

  /// Takes one reference on the asset's bundle and on each dependency that loads, and adds them to
  /// `taken`. Null, with nothing taken, when the path is in no bundle or its own does not load.
  std::shared_ptr<AssetBundleItem> LoadAssetBundle(const std::string& strPath,
                                                   References* taken = nullptr);

  /// Takes one reference on a bundle: the downloaded one if that loads, else the packaged one.
  std::shared_ptr<AssetBundleItem> LoadFromFile(const std::string& strBundleName);

  /// Gives back the references that the item's own load took, once.
  void Unload(ResourceItem& resourceItem);

  /// Gives back one reference. The assets taken from a bundle outlive it.
  void UnloadAssetBundle(const std::string& strBundleName);

  /// The path's own bundle, then its dependencies, each once. Valid until the config is read again.
  const std::vector<std::string>& GetRequireAssetbundles(const std::string& path) const;

  /// The asset paths that begin with `directoryPath`, in the config's order. Valid until the config
  /// is read again.
  const std::vector<std::string>& GetAssetsInDirectory(const std::string& directoryPath);

  /// The bundle's name on the mirrors, and its digest; empty when the config gives none.
  std::string GetBundleHash(const std::string& bundleName) const;
  std::string GetBundleMD5(const std::string& bundleName) const;

  platform::Ref<platform::Bundle> LoadFromFileInternal(const std::string& path) const;

  /// Does nothing: bundles are not encrypted.
  void InitializeDecryptKey(int /*version*/) {}

 private:
  template <class Value>
  using Table = std::unordered_map<std::string, Value>;

  void ParseAssetBundleConfig(ABConfig config);
  platform::Ref<platform::Bundle> OpenBundle(const std::string& strBundleName) const;
  void Reset(bool withAssets);

  Table<ABConfigEntity> m_AssetBundleConfigDictionary;
  Table<std::shared_ptr<AssetBundleItem>> m_LoadedBundleItemDict;
  Table<std::vector<std::string>> m_AssetMapRequireBundleLookup;
  Table<std::vector<std::string>> m_DirectoryMapAssetsLookup;
  std::vector<std::string> m_AssetsFastLookup;
  Table<BundleInfo> m_BundleInfoLookup;
  const std::vector<std::string> m_EmptyList{};
  bool m_bIsInitialize = false;
  bool m_bEverInitialized = false;
};
