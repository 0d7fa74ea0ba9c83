/*
 * Hands out clones of templates and keeps released ones, so that a later request for the same path
 * can wake one instead of cloning again. A record ties an instance to the resource item it was
 * cloned from. HandOut tracks it by instance id, ReleaseObject moves it to its path's queue, and
 * from there TakeReusable wakes it or OnUpdate discards it once its item has expired. Callbacks of
 * an instance may release others or terminate the manager, so its state is checked again after
 * them. Initialize comes first, since it sets up the pools that records are drawn from.
 */
#include "client/resource/object_manager.h"

#include <fmt/core.h>

#include <stdexcept>

#include "client/resource/leak_report.h"
#include "platform/device/console.h"
#include "platform/world/clock.h"
#include "platform/world/template.h"

namespace ZR {
namespace {

using platform::AssetType;
using platform::Template;
using QVLib::QVLogger;

constexpr int kMaxPooledRecords = 1000;
constexpr size_t kUsualComponentCount = 15;
constexpr float kAsyncExpireTime = 300;

ObjectManager::Object CloneAsset(const ResourceItem& item) {
  const auto source = item.RawObj.As<Template>();
  // Null as well when the item holds something other than a template.
  return source ? source->Clone() : nullptr;
}

// Passes on a null instance too, so that the caller learns of a failure. The callback is guarded
// because OnAsyncInstantiateLoadFinish has to recycle its entry afterwards.
void Answer(const AsyncInstantiateCallback& caller, const ObjectManager::Object& instance) {
  if (!caller.fnResInstantiateCallback) return;
  platform::RunGuarded([&] { caller.fnResInstantiateCallback(instance, caller.Param1); });
}

}  // namespace

void ObjectManager::Initialize() {
  // The flag is tested and set in one step, so a repeated call only logs and keeps the existing
  // pools.
  if (std::exchange(m_bIsInitialize, true)) {
    QVLogger::LogDefault("ObjectManager.Initialize 重复初始化");
    return;
  }
  auto& resources = ResourceManager::Instance();
  m_ResourceObjectClassPool = resources.GetClassObjectPool<ResourceObject>(kMaxPooledRecords);
  m_AsyncInstantiateCallbackClassPool =
      resources.GetClassObjectPool<AsyncInstantiateCallback>(kMaxPooledRecords);
  m_TempComponentList.reserve(kUsualComponentCount);
}

void ObjectManager::Terminate() {
  if (!std::exchange(m_bIsInitialize, false)) {
    QVLogger::LogDefault("ObjectManager.Initialize 未初始化");
    return;
  }
  // Both tables are moved out before anything is unloaded. An instance that calls back while it is
  // being destroyed then meets an empty, terminated manager and cannot change what these loops
  // walk over.
  const auto tracked = std::exchange(m_ResourceObjectCacheDict, {});
  const auto released = std::exchange(m_ResourceObjectRecyclePool, {});
  for (const auto& [id, record] : tracked) record->Unload();
  for (const auto& [path, records] : released) {
    for (auto record = records.rbegin(); record != records.rend(); ++record) (*record)->Unload();
  }
}

ObjectManager::Object ObjectManager::Instantiate(const std::string& strPrefabPath, Parent parent,
                                                 float fExpireTime) {
  // The expiry time matters only when the template has to be loaded; a reused instance keeps the
  // terms its item already has.
  Record record = TakeReusable(strPrefabPath);
  if (!record) {
    const auto item = ResourceManager::Instance().LoadResource<Template>(
        strPrefabPath, EUnloadResType::Time, fExpireTime);
    if (!item) return nullptr;
    record = MakeRecord(item);
  }
  record->LastUseTime = platform::Clock::RealTime();
  return HandOut(record, parent);
}

void ObjectManager::InstantiateAsync(const std::string& strPrefabPath, Parent parent,
                                     ELoadRequestPrior prior,
                                     ResInstantiateCallback fnResInstantiateCallback,
                                     std::any param1,
                                     QVLib::ResDownloadPrepareCallback fnResDownloadPrepareCallback,
                                     std::any downloadPrepareParam, bool bIgnoreDownload,
                                     QVLib::EDownloadPrority downloadPrority) {
  // Captures by reference and moves its captures away, so it can run once at most and only during
  // this call. ReuseOrLoad keeps to both. When an instance is reused it does not run at all, and
  // the download arguments go unused.
  const auto load = [&](ResLoadCallback onLoaded, std::any waiting) {
    ResourceManager::Instance().LoadResourceAsync(
        strPrefabPath, AssetType::Of<Template>(), prior, std::move(onLoaded), std::move(waiting),
        EUnloadResType::Time, kAsyncExpireTime, std::move(fnResDownloadPrepareCallback),
        std::move(downloadPrepareParam), bIgnoreDownload, downloadPrority);
  };
  ReuseOrLoad(strPrefabPath, {std::move(fnResInstantiateCallback), parent, std::move(param1)},
              load);
}

void ObjectManager::InstantiateLocalAsync(const std::string& strPrefabPath, Parent parent,
                                          ELoadRequestPrior prior,
                                          ResInstantiateCallback fnResInstantiateCallback,
                                          std::any param1) {
  // Works like the load in InstantiateAsync, but asks for a local load, takes no download
  // arguments and uses the default expiry time.
  const auto load = [&](ResLoadCallback onLoaded, std::any waiting) {
    ResourceManager::Instance().LoadResourceLocalAsync(
        strPrefabPath, AssetType::Of<Template>(), prior, std::move(onLoaded), std::move(waiting),
        EUnloadResType::Time, ResourceManager::DEFAULT_EXPIRE_TIME);
  };
  ReuseOrLoad(strPrefabPath, {std::move(fnResInstantiateCallback), parent, std::move(param1)},
              load);
}

void ObjectManager::ReuseOrLoad(const std::string& strPath, AsyncInstantiateCallback caller,
                                const std::function<void(ResLoadCallback, std::any)>& load) {
  // With a released instance at hand the callback runs before this call returns, so callers must
  // be ready for it at once.
  if (const Record record = TakeReusable(strPath)) {
    Answer(caller, HandOut(record, caller.Parent));
    return;
  }
  // The caller's details travel through the load as its opaque parameter and come back to
  // OnAsyncInstantiateLoadFinish. The cast there needs exactly this pointer type, or the answer is
  // dropped.
  const auto waiting = m_AsyncInstantiateCallbackClassPool->Spawn();
  *waiting = std::move(caller);
  // The bound callback holds a plain `this`, so the manager object has to outlive the loads it
  // starts.
  load(std::bind_front(&ObjectManager::OnAsyncInstantiateLoadFinish, this), waiting);
}

void ObjectManager::OnAsyncInstantiateLoadFinish(const std::shared_ptr<ResourceItem>& resourceItem,
                                                 const std::any& param1) {
  const auto* waiting = std::any_cast<std::shared_ptr<AsyncInstantiateCallback>>(&param1);
  if (!waiting) return;
  AsyncInstantiateCallback& caller = **waiting;
  // If the manager was terminated during the load, MakeRecord makes no clone, HandOut discards the
  // record, and the caller is answered with null.
  Answer(caller, HandOut(MakeRecord(resourceItem), caller.Parent));
  caller.Reset();
  // Recycled last, because `caller` refers to this entry and the pool may hand it out again.
  m_AsyncInstantiateCallbackClassPool->Recycle(*waiting);
}

ObjectManager::Object ObjectManager::InstantiateWithoutCache(const std::string& strPrefabPath,
                                                             Parent parent) {
  auto& resources = ResourceManager::Instance();
  const auto item = resources.LoadResource<Template>(strPrefabPath, EUnloadResType::Loaded,
                                                     ResourceManager::DEFAULT_EXPIRE_TIME);
  const Object instance = item ? CloneAsset(*item) : nullptr;
  // On success the load's reference on the item is kept and only a failure gives it back here. No
  // record is made, so ReleaseObject does not accept this instance.
  if (instance) {
    instance->Transform()->SetParent(parent);
  } else {
    resources.ReleaseResource(item);
  }
  return instance;
}

// Null when the path has no released record, or the instance of its oldest is gone.
ObjectManager::Record ObjectManager::TakeReusable(const std::string& strPath) {
  // Both the direct and the asynchronous requests pass through here, so they fail before anything
  // is loaded.
  if (!m_bIsInitialize) throw std::logic_error("the ObjectManager is not initialised");
  Record record = GetResourceObjectFromRecyclePool(strPath);
  if (!record || record->CloneObject()) return record;
  // One record is tried per request. With three waiting and the oldest one's instance gone, that
  // record is dropped, the caller loads anew, and the other two stay for later requests.
  Discard(record);
  return nullptr;
}

// The record takes over the load's reference on the item.
ObjectManager::Record ObjectManager::MakeRecord(const std::shared_ptr<ResourceItem>& item) {
  Record record = m_ResourceObjectClassPool->Spawn();
  record->SetPath(item->Path);
  record->SetResItem(item);
  // An asynchronous load can finish after Terminate. The record gets its item even then, so that
  // Discard has something to unload.
  if (m_bIsInitialize) record->SetCloneObject(CloneAsset(*item));
  return record;
}

ObjectManager::Object ObjectManager::HandOut(const Record& record, const Parent& parent) {
  // The instance's own callbacks have run by now, and may have ended it or the manager.
  const Object instance = record->CloneObject();
  // Discarding here covers both a clone that failed and one that came too late, so no untracked
  // record is left over.
  if (!instance || !m_bIsInitialize) {
    Discard(record);
    return nullptr;
  }
  m_ResourceObjectCacheDict.try_emplace(instance->InstanceId(), record);
  instance->Transform()->SetParent(parent);
  return instance;
}

void ObjectManager::ReleaseObject(const Object& go) {
  const Record record = TakeBack(go);
  if (!record) return;
  // Its deactivation may have ended the manager.
  if (!m_bIsInitialize) return Discard(record);
  record->IsPooled = true;
  // Added at the back and taken from the front: after releasing A and then B, the next request for
  // the path gets A.
  m_ResourceObjectRecyclePool[record->Path()].push_back(record);
}

void ObjectManager::ReleaseObjectImmediate(const Object& go) {
  // Bypasses the queue, so the instance cannot be reused and its record is unloaded at once.
  if (const Record record = TakeBack(go)) Discard(record);
}

// Ends the tracking of an instance and deactivates it. Null when it is not one to be released.
ObjectManager::Record ObjectManager::TakeBack(const Object& go) {
  if (!go) return nullptr;
  const auto found = m_ResourceObjectCacheDict.find(go->InstanceId());
  const bool tracked = found != m_ResourceObjectCacheDict.end();
  if (!tracked || found->second->IsPooled) {
    const char* problem = tracked ? "重复释放资源：" : "释放的资源没有被ObjectManager创建：";
    QVLogger::LogError(fmt::format("{0}{1}, {2}", problem, go->Name(), go->InstanceId()));
    return nullptr;
  }
  // Taken out of the table before the instance is deactivated, so that a release from within its
  // own callbacks finds nothing tracked and cannot queue the record twice.
  Record record = std::move(m_ResourceObjectCacheDict.extract(found).mapped());
  go->SetActive(false);
  return record;
}

void ObjectManager::Discard(const Record& record) {
  // Unloaded before it is recycled, because the pool may then give the record to a new instance.
  record->Unload();
  m_ResourceObjectClassPool->Recycle(record);
}

ObjectManager::Record ObjectManager::GetResourceObjectFromRecyclePool(const std::string& strPath) {
  const auto found = m_ResourceObjectRecyclePool.find(strPath);
  // A path keeps its queue after the last record has left, so an empty one is as common as none.
  if (found == m_ResourceObjectRecyclePool.end() || found->second.empty()) return nullptr;
  Record record = std::move(found->second.front());
  // Removed before the handlers and the activation run. A nested request for the same path then
  // gets a different record.
  found->second.pop_front();
  record->IsPooled = false;
  // Reset comes before activation, so that the instance's own callbacks see it already restored.
  ResetObject(*record);
  if (const Object instance = record->CloneObject()) instance->SetActive(true);
  return record;
}

void ObjectManager::ResetObject(const ResourceObject& resourceObject) {
  const auto& item = resourceObject.ResItem();
  if (item && item->RawObj.As<Template>()) ResetObject(resourceObject.CloneObject());
}

void ObjectManager::ResetObject(const Object& cloneObject) {
  if (cloneObject) ResetChild(*cloneObject->Transform());
}

void ObjectManager::ResetChild(const platform::Transform& cloneTrans) {
  // Borrowed for the walk, because the handler may start another.
  auto components = std::exchange(m_TempComponentList, {});
  // A released instance is still inactive at this point, so without the inactive ones its
  // components would be left out.
  cloneTrans.Owner()->CollectComponents(platform::Inactive::Include, components);
  for (const auto& component : components) {
    // Fetched and tested anew for each component, since an earlier call may have replaced the
    // handler or ended a component. The copy keeps the running handler alive.
    const auto handler = ResetChildEventHandler;
    if (handler && component) platform::RunGuarded([&] { handler(component); });
  }
  // Emptied before it is given back, so the list keeps its capacity but no hold on the components.
  components.clear();
  m_TempComponentList = std::move(components);
}

void ObjectManager::OnUpdate() {
  m_IntervalTimer += platform::Clock::FrameTime();
  if (m_IntervalTimer < ResourceManager::DEFAULT_CHECK_UNLOAD) return;
  // Starts again from zero and drops any overshoot, so two sweeps are at least the full interval
  // apart.
  m_IntervalTimer = 0;

  // Collected first: an instance that is destroyed may release or ask for others.
  std::vector<Record> due;
  for (auto& [path, records] : m_ResourceObjectRecyclePool) {
    std::erase_if(records, [&](const Record& record) {
      // Only released records are looked at, so an instance in use is not discarded here however
      // old its item is. Each queued record must have an item.
      if (!record->ResItem()->IsExpired()) return false;
      due.push_back(record);
      return true;
    });
  }
  // Goes from the back, so within one path the most recently released instance is discarded first.
  for (auto record = due.rbegin(); record != due.rend(); ++record) Discard(*record);
}

void ObjectManager::CheckResourceInfomation() const {
  if (!m_bIsInitialize) return;
  std::string lines;
  // Lists the instances that are handed out and not yet released; those waiting for reuse are not
  // counted as leaks.
  for (const auto& [id, record] : m_ResourceObjectCacheDict) {
    // An instance that was destroyed without being released is still tracked. It has no name left
    // to ask for, so its path is reported.
    const Object& instance = record->CloneObject();
    lines += fmt::format("实例化资源:{0}\n",
                         instance ? instance->Name() : "资源已被销毁 " + record->Path());
  }
  WriteLeakReport("存在没被回收的实例化资源", lines);
}

}  // namespace ZR
