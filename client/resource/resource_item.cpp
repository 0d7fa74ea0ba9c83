#include "client/resource/resource_item.h"

#include "client/core/qv_logger.h"
#include "client/resource/asset_bundle_manager.h"
#include "platform/base/files.h"
#include "platform/content/builtin_resources.h"
#include "platform/world/clock.h"

using platform::BuiltinResources;
using QVLib::QVLogger;

void ResourceItem::Load() {
  platform::Ref<platform::Object> asset;
  if (ForceLoadFromDist) {
    asset = BuiltinResources::Load(UseBuiltinName(), RawType);
  } else if (LoadFromAssetBundle) {
    BundleItem = TakeBundles();
    if (!BundleItem) {
      asset = BuiltinResources::Load(UseBuiltinName(), RawType);
    } else if (BundleItem->Bundle && !BundleItem->Bundle->HoldsScenes()) {
      asset = BundleItem->Bundle->LoadAsset(Path, RawType);
    }
  }
  if (!asset) QVLogger::LogError("资源加载失败，当前路径资源不存在: " + Path);
  OnLoaded(asset);
}

platform::Routine ResourceItem::AsyncLoad() { return RunAsyncLoad(shared_from_this()); }

platform::Routine ResourceItem::RunAsyncLoad(std::shared_ptr<ResourceItem> self) {
  co_await platform::NextFrame();
  std::optional<platform::AssetRequest> request;
  if (self->ForceLoadFromDist) {
    request = BuiltinResources::LoadAsync(self->UseBuiltinName(), self->RawType);
  } else if (LoadFromAssetBundle) {
    const auto bundleItem = self->TakeBundles();
    co_await platform::NextFrame();
    if (!bundleItem) {
      request = BuiltinResources::LoadAsync(self->UseBuiltinName(), self->RawType);
    } else if (!bundleItem->Bundle) {
      QVLogger::LogError("assetbundle不存在: " + self->Path);
    } else if (!bundleItem->Bundle->HoldsScenes()) {
      request = bundleItem->Bundle->LoadAssetAsync(self->Path, self->RawType);
    }
  } else {
    co_await platform::Seconds(0.1f);
  }
  if (request) co_await *request;

  const platform::Ref<platform::Object> asset = request ? request->Asset() : nullptr;
  if (!asset) QVLogger::LogError("资源异步加载失败，当前路径资源不存在: " + self->Path);
  self->OnLoaded(asset);
}

void ResourceItem::Unload() {
  RawObj = nullptr;
  m_eResourceStatus = EResourceStatus::Waiting;
  AssetBundleManager::Instance().Unload(*this);
}

void ResourceItem::OnLoaded(platform::Ref<platform::Object> asset) {
  RawObj = std::move(asset);
  m_eResourceStatus = EResourceStatus::Loaded;
  if (const auto callback = OnResLoadEvent) callback(shared_from_this(), {});
}

bool ResourceItem::IsExpired() const {
  return ExpireTime > 0 && platform::Clock::RealTime() - LastUseTime > ExpireTime;
}

std::shared_ptr<AssetBundleItem> ResourceItem::TakeBundles() {
  return AssetBundleManager::Instance().LoadAssetBundle(Path, &m_BundleReferences);
}

const std::string& ResourceItem::UseBuiltinName() { return FileName = platform::FileStem(Path); }

bool ResourceItem::IsOutdated() const {
  return !m_BundleReferences.empty() && !m_BundleReferences.front()->Bundle;
}
