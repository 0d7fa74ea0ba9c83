#include "client/resource/resource_manager.h"

#include <fmt/core.h>

#include "client/download/extra_resource_downloader.h"
#include "client/resource/asset_bundle_manager.h"
#include "client/resource/leak_report.h"
#include "client/resource/shader_manager.h"
#include "platform/world/clock.h"

using platform::Clock;

void ResourceManager::Initialize() {
  if (m_bIsInitialize) {
    QVLib::QVLogger::LogDefault("ResourceManager.Initialize 重复初始化");
    return;
  }
  m_ResourceItemLoadedPool.clear();
  m_ClassObjectPool.clear();
  m_ExistResourceLookup.clear();
  ResourceItem::LoadFromAssetBundle = true;
  ResourceItem::EnableExtraDownload = true;
  StartLoader();
  AssetBundleManager::Instance().Initialize();
  ShaderManager::Instance().WarmUp();
  m_AppResourceLookup = ReadAppFileList();
  m_bIsInitialize = true;
}

void ResourceManager::ReInitialize() {
  if (!m_bIsInitialize) return;
  DropRequests();
  m_ResourceItemLoadedPool.clear();
  if (ResourceItem::LoadFromAssetBundle) {
    AssetBundleManager::Instance().ReInitialize();
    ShaderManager::Instance().WarmUp();
  } else if (ResourceItem::EnableExtraDownload) {
    AssetBundleManager::Instance().Initialize();
  }
}

void ResourceManager::Terminate() {
  if (!std::exchange(m_bIsInitialize, false)) return;
  StopLoader();
  for (const auto& [path, item] : std::exchange(m_ResourceItemLoadedPool, {})) item->Unload();
  AssetBundleManager::Instance().Terminate();
}

bool ResourceManager::IsInitialize() const {
  return m_bIsInitialize &&
         (!ResourceItem::LoadFromAssetBundle || AssetBundleManager::Instance().IsInitialize());
}

std::shared_ptr<ResourceItem> ResourceManager::LoadResource(
    platform::AssetType type, const std::string& strPath, EUnloadResType eUnloadResType,
    float expireTime, QVLib::EDownloadPrority downloadPrority) {
  auto& downloader = QVLib::ExtraResourceDownloader::Instance();
  if (downloader.ShouldDownloadFromNetwork(strPath)) {
    downloader.DownloadAsync(strPath, nullptr, {}, downloadPrority, nullptr);
    return nullptr;
  }
  auto item = GetResourceItemFromPool(strPath);
  if (!item || !item->RawObj) {
    item = MakeItem(type, strPath, eUnloadResType, expireTime);
    item->Load();
    AddToCache(item);
  }
  AddReference(*item);
  return item;
}

platform::Ref<platform::TextAsset> ResourceManager::LoadConfig(const std::string& strPath) {
  return Load<platform::TextAsset>(strPath, EUnloadResType::Loaded, DEFAULT_EXPIRE_TIME);
}

void ResourceManager::PreloadResource(const std::string& strPath) {
  ReleaseResource(
      LoadResource<platform::Object>(strPath, EUnloadResType::Time, DEFAULT_EXPIRE_TIME));
}

std::shared_ptr<ResourceItem> ResourceManager::MakeItem(platform::AssetType type,
                                                        const std::string& path,
                                                        EUnloadResType eUnloadResType,
                                                        float expireTime) {
  auto item = std::make_shared<ResourceItem>();
  item->Path = path;
  item->RawType = type;
  item->UnloadResType = eUnloadResType;
  item->ExpireTime = expireTime;
  return item;
}

std::shared_ptr<ResourceItem> ResourceManager::GetResourceItemFromPool(
    const std::string& strPath) const {
  const auto found = m_ResourceItemLoadedPool.find(strPath);
  return found == m_ResourceItemLoadedPool.end() ? nullptr : found->second;
}

void ResourceManager::CacheReourceItem(const std::shared_ptr<ResourceItem>& item) {
  if (!item) return;
  AddReference(*item);
  AddToCache(item);
}

void ResourceManager::AddReference(ResourceItem& item) {
  ++item.ReferenceCount;
  item.LastUseTime = Clock::RealTime();
}

void ResourceManager::AddToCache(const std::shared_ptr<ResourceItem>& item) {
  // An item from before an update would hide the updated asset.
  if (!item->IsOutdated()) m_ResourceItemLoadedPool.try_emplace(item->Path, item);
}

bool ResourceManager::IsCached(const ResourceItem& item) const {
  return GetResourceItemFromPool(item.Path).get() == &item;
}

void ResourceManager::RemoveResourceItem(const std::shared_ptr<ResourceItem>& item) {
  if (item && IsCached(*item)) m_ResourceItemLoadedPool.erase(item->Path);
}

void ResourceManager::ReleaseResource(const std::shared_ptr<ResourceItem>& item) {
  if (!item) return;
  --item->ReferenceCount;
  UnloadIfUnused(item);
}

void ResourceManager::ReleaseResource(const std::string& strPath) {
  ReleaseResource(GetResourceItemFromPool(strPath));
}

void ResourceManager::ReleaseResource(const platform::Ref<platform::Object>& rawObject) {
  if (!rawObject) return;
  std::vector<std::shared_ptr<ResourceItem>> holders;
  for (const auto& [path, item] : m_ResourceItemLoadedPool) {
    if (item->RawObj == rawObject) holders.push_back(item);
  }
  for (const auto& item : holders) ReleaseResource(item);
}

void ResourceManager::UnloadIfUnused(const std::shared_ptr<ResourceItem>& item) {
  if (item->IsInUse()) return;
  const bool lingers =
      item->UnloadResType == EUnloadResType::Time || item->UnloadResType == EUnloadResType::Never;
  // Outside the cache no load and no sweep would ever find it again.
  if (lingers && IsCached(*item)) return;
  item->Unload();
  RemoveResourceItem(item);
}

void ResourceManager::OnUpdate() {
  m_IntervalTimer += Clock::FrameTime();
  if (m_IntervalTimer < DEFAULT_CHECK_UNLOAD) return;
  m_IntervalTimer = 0;

  std::vector<std::shared_ptr<ResourceItem>> due;
  for (const auto& [path, item] : m_ResourceItemLoadedPool) {
    if (!item->IsInUse() && item->UnloadResType == EUnloadResType::Time && item->IsExpired()) {
      due.push_back(item);
    }
  }
  for (const auto& item : due) {
    item->Unload();
    RemoveResourceItem(item);
  }
}

void ResourceManager::UnloadUnusedAssets() {
  if (Clock::RealTime() - m_fLastUnloadTime <= DEFAULT_UNLOAD_TIME) return;
  platform::UnloadUnusedAssets();
  m_fLastUnloadTime = Clock::RealTime();
}

void ResourceManager::CheckResourceInfomation() const {
  if (!m_AsyncLoadResItemPool) return;  // never initialised
  std::string lines;
  for (const auto& [path, item] : m_ResourceItemLoadedPool) {
    if (item->ReferenceCount <= 0) continue;
    lines += fmt::format("资源:{0},被引用用次数: {1}\n", path, item->ReferenceCount);
  }
  WriteLeakReport("存在没被回收的资源", lines);
}
