#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/assets.h"
#include "platform/world/routine.h"

struct AssetBundleItem;
class ResourceItem;

/// What becomes of a cached item when its last reference is given back.
enum class EUnloadResType {
  /// Unloaded at once.
  None,
  /// Unloaded at once; `ResourceManager::Load` gives its own reference back before it answers.
  Loaded,
  /// Unloaded at once.
  LevelLoaded,
  /// Kept until it has not been loaded for longer than its expiry.
  Time,
  /// Kept.
  Never,
};

enum class EResourceStatus { None, Waiting, Loading, Loaded, Ready };

/// The item has no asset when the load found none. Either way the callback owns one reference.
using ResLoadCallback =
    std::function<void(const std::shared_ptr<ResourceItem>& resourceItem, const std::any& param1)>;

struct RequestInfo {
  std::function<void(const std::shared_ptr<ResourceItem>&)> OnRequestProcessEvent;
};

/// One loaded asset and the references handed out on it. Always held through a shared pointer. Main
/// thread only.
class ResourceItem : public std::enable_shared_from_this<ResourceItem> {
 public:
  /// `ResourceManager::Initialize` switches both on.
  static inline bool LoadFromAssetBundle = false;
  static inline bool EnableExtraDownload = false;

  /// The name under which the asset was looked for among the built-in resources, if it was.
  std::string FileName;
  std::string Path;
  platform::Ref<platform::Object> RawObj;
  platform::AssetType RawType;
  int ReferenceCount = 0;
  /// Passes the bundles by and takes the built-in resource.
  bool ForceLoadFromDist = false;
  ResLoadCallback OnResLoadEvent;
  EResourceStatus m_eResourceStatus = EResourceStatus::None;
  EUnloadResType UnloadResType = EUnloadResType::None;
  /// The real time at which the last reference was handed out.
  float LastUseTime = 0;
  float ExpireTime = 0;
  /// Set by `Load` only.
  std::shared_ptr<AssetBundleItem> BundleItem;

  /// Takes the asset from its bundle; when it has none that loads, the built-in resource of the
  /// same file name. Finding nothing is an error line.
  void Load();

  /// The same over several frames.
  platform::Routine AsyncLoad();

  /// Lets go of the asset and its bundles. The count stays.
  void Unload();

  void OnLoaded(platform::Ref<platform::Object> asset);

  /// Only an editor can load from the project's own files: always null.
  platform::Ref<platform::Object> LoadAssetAtPath(const std::string& /*path*/,
                                                  platform::AssetType /*type*/) const {
    return nullptr;
  }

  /// Whether the item has gone unused for longer than its expiry. One of 0 or less never ends.
  bool IsExpired() const;

 private:
  friend class AssetBundleManager;
  friend class ResourceManager;

  static platform::Routine RunAsyncLoad(std::shared_ptr<ResourceItem> self);

  std::shared_ptr<AssetBundleItem> TakeBundles();
  const std::string& UseBuiltinName();

  /// Whether its bundle was unloaded under it, which an update does.
  bool IsOutdated() const;

  bool IsInUse() const { return ReferenceCount > 0 || m_nPinCount > 0; }

  std::vector<std::shared_ptr<AssetBundleItem>> m_BundleReferences;
  // A callback's reference is counted when it returns. Until then a pin keeps the item loaded, so
  // that a callback which releases it takes nothing from the other holders.
  int m_nPinCount = 0;
};
