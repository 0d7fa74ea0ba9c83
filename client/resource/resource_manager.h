#pragma once

#include <any>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/core/class_object_pool.h"
#include "client/core/qv_singleton.h"
#include "client/download/download_types.h"
#include "client/resource/async_load_res_item.h"
#include "client/resource/resource_file.h"
#include "client/resource/resource_item.h"
#include "platform/content/file_fetch.h"

/// Loads assets by their path, at once or through three queues, and caches each with a count of the
/// references handed out. It also owns the layout of the content folders. Main thread only.
///
/// The cache holds the first item made for a path. A later one (the first found no asset, or two
/// loads crossed) is handed out and counted but not cached, and so is every item from before a
/// `ReInitialize`. Such an item is unloaded with its last reference, whatever its policy.
class ResourceManager : public QVLib::QVSingleton<ResourceManager> {
 public:
  /// In seconds: the usual expiry, the least time between two sweeps of unused assets, and the time
  /// between two expiry sweeps.
  static constexpr float DEFAULT_EXPIRE_TIME = 180;
  static constexpr float DEFAULT_UNLOAD_TIME = 480;
  static constexpr float DEFAULT_CHECK_UNLOAD = 60;

  static constexpr const char* ResourceDirctory = "Contents";
  static constexpr const char* APP_RESOURCE_CONFIG = "AppResourceConfig.json";

  void Initialize();

  /// Makes updated content take effect. Items that are held keep their assets; queued requests are
  /// dropped unanswered. Does nothing unless `Initialize` has run.
  void ReInitialize();

  /// Drops every request unanswered, and unloads every cached item and every bundle.
  void Terminate();

  /// Initialised, and with a bundle config.
  bool IsInitialize() const;

  // Loads and the cache:

  /// The path's item with one more reference, also when it has no asset. The load that made an item
  /// fixes its policy and expiry. Null when its bundles are missing; they are then requested.
  std::shared_ptr<ResourceItem> LoadResource(platform::AssetType type, const std::string& strPath,
                                             EUnloadResType eUnloadResType, float expireTime,
                                             QVLib::EDownloadPrority downloadPrority);

  template <class T>
  std::shared_ptr<ResourceItem> LoadResource(const std::string& strPath,
                                             EUnloadResType eUnloadResType, float expireTime) {
    return LoadResource(platform::AssetType::Of<T>(), strPath, eUnloadResType, expireTime,
                        QVLib::EDownloadPrority::High);
  }

  /// Null when there is no such asset or it is of another type. With the policy `Loaded` the caller
  /// has nothing to release.
  template <class TAsset>
  platform::Ref<TAsset> Load(const std::string& strPath, EUnloadResType eUnloadResType,
                             float fExpireTime) {
    const std::shared_ptr<ResourceItem> item =
        LoadResource<TAsset>(strPath, eUnloadResType, fExpireTime);
    if (!item) return nullptr;
    const auto asset = item->RawObj.As<TAsset>();
    if (eUnloadResType == EUnloadResType::Loaded) ReleaseResource(item);
    return asset;
  }

  /// A text asset that needs no release, or null.
  platform::Ref<platform::TextAsset> LoadConfig(const std::string& strPath);

  /// Leaves the asset in the cache, unreferenced, until it expires.
  void PreloadResource(const std::string& strPath);

  /// The cached item, without a new reference; null when there is none.
  std::shared_ptr<ResourceItem> GetResourceItemFromPool(const std::string& strPath) const;

  /// Takes one reference, and caches the item when its path is free.
  void CacheReourceItem(const std::shared_ptr<ResourceItem>& item);

  /// Takes this item, and no other of its path, out of the cache.
  void RemoveResourceItem(const std::shared_ptr<ResourceItem>& item);

  /// Give one reference back: of the item, of the path's cached item, or of every cached item that
  /// holds the asset. Only the first reaches an item that is not cached.
  void ReleaseResource(const std::shared_ptr<ResourceItem>& item);
  void ReleaseResource(const std::string& strPath);
  void ReleaseResource(const platform::Ref<platform::Object>& rawObject);

  /// For the game logic to call every frame: unloads the unreferenced items that have expired.
  void OnUpdate();

  /// Frees the assets that nothing refers to, unless that was done lately.
  void UnloadUnusedAssets();

  /// Writes the cached items that are still referenced to the console.
  void CheckResourceInfomation() const;

  /// The shared pool of `T`. The first request after `Initialize` fixes its maximum.
  template <class T>
  std::shared_ptr<ClassObjectPool<T>> GetClassObjectPool(int nMaxCount) {
    std::shared_ptr<void>& pool = m_ClassObjectPool[typeid(T)];
    if (!pool) pool = std::make_shared<ClassObjectPool<T>>(nMaxCount);
    return std::static_pointer_cast<ClassObjectPool<T>>(pool);
  }

  // Asynchronous loads:

  /// Calls back once: inside this call when the asset is cached, else when the loader has come to
  /// it. Requests for one path share a load, on the terms of the first. A callback that throws is
  /// an error line; an empty one takes no reference. Throws `std::out_of_range` for a `prior` that
  /// is no queue, and `std::logic_error` while the manager is not initialised.
  void LoadResourceLocalAsync(const std::string& strPath, platform::AssetType systemTypeInstance,
                              ELoadRequestPrior prior, ResLoadCallback fnResLoadCallback,
                              std::any param1 = {},
                              EUnloadResType eUnloadResType = EUnloadResType::Time,
                              float fExpireTime = DEFAULT_EXPIRE_TIME);

  /// The same, but missing bundles are downloaded first.
  void LoadResourceAsync(const std::string& strPath, platform::AssetType systemTypeInstance,
                         ELoadRequestPrior prior, ResLoadCallback fnResLoadCallback,
                         std::any param1 = {}, EUnloadResType eUnloadResType = EUnloadResType::Time,
                         float fExpireTime = DEFAULT_EXPIRE_TIME,
                         QVLib::ResDownloadPrepareCallback fnResDownloadPrepareCallback = {},
                         std::any downloadPrepareParam = {}, bool bIgnoreDownload = false,
                         QVLib::EDownloadPrority downloadPrority = QVLib::EDownloadPrority::High);

  /// For the downloader. `userData` holds the `std::shared_ptr<AsyncLoadResItem>` that waited.
  void OnFinishedDownloadResourceAsync(const std::string& groupId, bool bSuccess,
                                       const std::any& userData);

  /// From the request until its callers have been answered.
  bool IsExistInAsyncLoadQueue(const std::string& strPath) const;

  /// Drops the queued requests unanswered. A load in progress goes on.
  void ClearupAsyncRequest();

  /// The loader, which `Initialize` starts. It loads one asset at a time, and empties each queue in
  /// turn before it looks at the first again.
  platform::Routine CoroutineAsyncLoad();

  // Folders and files. These need no `Initialize`, and a name that would lead out of its folder is
  // one that is missing.

  /// The packaged content, which is never opened like other files: it is fetched, or loaded as a
  /// bundle.
  static const std::string& AppContentPath();
  static const std::string& AppContentWWWPath();
  static const std::string& AppBundlesPath();

  /// Everything that is downloaded or written.
  static const std::string& DownloadPath();
  static const std::string& DownloadBundlesPath();

  /// A file below the packaged content; nothing, and no line, when it cannot be read. Blocks.
  std::optional<std::string> LoadTextWWWSync(const std::string& strPath) const;
  std::optional<platform::Bytes> LoadBytesWWWSync(const std::string& strPath) const;

  /// Fetches a complete URL and calls back in a later frame, also when that failed.
  void LoadResourceWWW(const std::string& strPath,
                       std::function<void(const platform::FileFetch&)> callback) const;

  /// Whether the app file list names the file. Without a list, every file counts as shipped.
  bool IsAppResourceExists(const std::string& fileName) const;

  QVLib::EResourceFileStatus CheckResourceStatus(const std::string& fileName,
                                                 QVLib::EResourceFileType fileType) const;

  /// Whether the file is downloaded or shipped. A yes is remembered until the next `Initialize`.
  bool IsFileExists(const std::string& fileName, QVLib::EResourceFileType fileType);
  bool IsFileExists(const std::vector<std::string>& downloadFiles,
                    QVLib::EResourceFileType fileType);

  std::string ConvertLocalName2UniqueName(const std::string& localName,
                                          QVLib::EResourceFileType /*fileType*/) const {
    return localName;
  }

  /// See `AssetBundleManager::GetAssetsInDirectory`.
  const std::vector<std::string>& GetAssetsInDirectory(const std::string& directoryPath) const;

 private:
  using AppFileList = std::unordered_map<std::string, QVLib::ResourceFile>;
  using Request = std::shared_ptr<AsyncLoadResItem>;

  static std::shared_ptr<ResourceItem> MakeItem(platform::AssetType type, const std::string& path,
                                                EUnloadResType eUnloadResType, float expireTime);
  static void AddReference(ResourceItem& item);
  void AddToCache(const std::shared_ptr<ResourceItem>& item);
  bool IsCached(const ResourceItem& item) const;
  void UnloadIfUnused(const std::shared_ptr<ResourceItem>& item);

  void StartLoader();
  void StopLoader();
  void DropRequests();
  void CheckRequest(ELoadRequestPrior prior) const;
  Request SpawnRequest(AsyncLoadResItem terms);
  void AddCaller(AsyncLoadResItem& request, AsyncLoadCallback caller);
  AsyncLoadCallback TakeCaller(std::shared_ptr<AsyncLoadCallback> record);
  void RetireRequest(const Request& request);
  void Dispatch(const Request& request, const std::shared_ptr<ResourceItem>& item);
  void Answer(const AsyncLoadCallback& caller, const std::shared_ptr<ResourceItem>& item);

  std::optional<AppFileList> ReadAppFileList() const;

  std::unordered_map<std::string, Request> m_AsyncLoadResItemDict;
  std::array<std::deque<Request>, static_cast<size_t>(ELoadRequestPrior::Max)>
      m_LoadingAsyncResItemArray;
  std::shared_ptr<ClassObjectPool<AsyncLoadResItem>> m_AsyncLoadResItemPool;
  std::shared_ptr<ClassObjectPool<AsyncLoadCallback>> m_AsyncLoadCallbackPool;
  platform::Routine m_Loader;
  // Tells a loader that one of its callbacks has stopped it, even when another runs by now.
  unsigned m_nLoaderStops = 0;

  std::unordered_map<std::string, std::shared_ptr<ResourceItem>> m_ResourceItemLoadedPool;
  std::unordered_map<std::type_index, std::shared_ptr<void>> m_ClassObjectPool;
  bool m_bIsInitialize = false;
  float m_IntervalTimer = 0;
  float m_fLastUnloadTime = 0;

  std::optional<AppFileList> m_AppResourceLookup;
  std::unordered_set<std::string> m_ExistResourceLookup;
  const std::vector<std::string> m_EmptyList{};
};
