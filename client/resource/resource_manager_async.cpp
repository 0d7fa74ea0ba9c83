/*
 * Runs the asynchronous side of ResourceManager: callers hand in a path and a callback, and a
 * coroutine loads the assets one at a time and answers them. A path whose asset is cached is
 * answered at once; otherwise its callers share one request, listed by path and waiting in the
 * queue of its priority. Requests that need the network wait with the downloader, outside both.
 * Records come from pools that StartLoader sets up, so it must run before a request is made.
 * Callbacks may call back in or stop the loader, hence the care with lists and with
 * m_nLoaderStops.
 */
#include <stdexcept>

#include "client/download/extra_resource_downloader.h"
#include "client/resource/resource_load.h"
#include "client/resource/resource_manager.h"
#include "platform/device/console.h"

namespace {

constexpr int kMaxPooledRecords = 500;

}  // namespace

void ResourceManager::StartLoader() {
  m_AsyncLoadResItemPool = GetClassObjectPool<AsyncLoadResItem>(kMaxPooledRecords);
  m_AsyncLoadCallbackPool = GetClassObjectPool<AsyncLoadCallback>(kMaxPooledRecords);
  m_Loader = ZR::ResourceLoad::Instance()->StartRoutine(CoroutineAsyncLoad());
}

// The count goes up first because a callback may stop the loader from inside the coroutine.
// Dispatch and the loop compare it with the value they saved and so notice that their requests
// have been dropped.
void ResourceManager::StopLoader() {
  ++m_nLoaderStops;
  m_Loader.Stop();
  DropRequests();
}

void ResourceManager::DropRequests() {
  // The callbacks die last, when nothing is listed any more: what they captured may call back in.
  const auto dropped = std::exchange(m_AsyncLoadResItemDict, {});
  for (auto& queue : m_LoadingAsyncResItemArray) queue.clear();
}

void ResourceManager::LoadResourceLocalAsync(const std::string& strPath,
                                             platform::AssetType systemTypeInstance,
                                             ELoadRequestPrior prior,
                                             ResLoadCallback fnResLoadCallback, std::any param1,
                                             EUnloadResType eUnloadResType, float fExpireTime) {
  CheckRequest(prior);
  AsyncLoadCallback caller{std::move(fnResLoadCallback), std::move(param1)};
  // On a hit the callback runs before this method returns, so callers must be ready for it. An
  // item without RawObj counts as a miss and is loaded again.
  if (const auto cached = GetResourceItemFromPool(strPath); cached && cached->RawObj) {
    Answer(caller, cached);
    return;
  }
  // A request without callers is being answered right now, and it is too late to join it.
  Request& request = m_AsyncLoadResItemDict[strPath];
  // Joining keeps the terms of the first call: a later High request for a path that already waits
  // at another priority does not move it, nor does it change the unload type or expiry.
  if (!request || request->CallbackList.empty()) {
    request = SpawnRequest({{}, strPath, eUnloadResType, fExpireTime, systemTypeInstance, prior});
    m_LoadingAsyncResItemArray[static_cast<size_t>(prior)].push_back(request);
  }
  AddCaller(*request, std::move(caller));
}

void ResourceManager::LoadResourceAsync(
    const std::string& strPath, platform::AssetType systemTypeInstance, ELoadRequestPrior prior,
    ResLoadCallback fnResLoadCallback, std::any param1, EUnloadResType eUnloadResType,
    float fExpireTime, QVLib::ResDownloadPrepareCallback fnResDownloadPrepareCallback,
    std::any downloadPrepareParam, bool bIgnoreDownload, QVLib::EDownloadPrority downloadPrority) {
  CheckRequest(prior);
  auto& downloader = QVLib::ExtraResourceDownloader::Instance();
  if (bIgnoreDownload || !downloader.ShouldDownloadFromNetwork(strPath)) {
    LoadResourceLocalAsync(strPath, systemTypeInstance, prior, std::move(fnResLoadCallback),
                           std::move(param1), eUnloadResType, fExpireTime);
    return;
  }
  // A copy: the callback may drop whatever owns the caller's.
  const std::string path = strPath;
  if (fnResDownloadPrepareCallback) {
    platform::RunGuarded([&] { fnResDownloadPrepareCallback(path, downloadPrepareParam); });
  }
  // Neither listed nor queued, so calls for one path during its download do not join each other;
  // each hands the downloader a request of its own.
  const Request request =
      SpawnRequest({{}, path, eUnloadResType, fExpireTime, systemTypeInstance, prior});
  AddCaller(*request, {std::move(fnResLoadCallback), std::move(param1)});
  downloader.DownloadAsync(path,
                           std::bind_front(&ResourceManager::OnFinishedDownloadResourceAsync, this),
                           request, downloadPrority, nullptr);
}

void ResourceManager::OnFinishedDownloadResourceAsync(const std::string& /*groupId*/,
                                                      bool /*bSuccess*/, const std::any& userData) {
  const auto request = std::any_cast<Request>(userData);
  if (!m_bIsInitialize || request->CallbackList.empty()) return;
  // The front record is enough, because LoadResourceAsync gives a download request exactly one
  // caller.
  AsyncLoadCallback caller = TakeCaller(request->CallbackList.front());
  request->Reset();
  LoadResourceLocalAsync(request->Path, request->ResType, request->Prior,
                         std::move(caller.OnAsyncLoadFinish), std::move(caller.Param1),
                         request->UnloadResType, request->ExpireTime);
  RetireRequest(request);
}

// Asks the dictionary, not the queues, so a request already taken off its queue to be loaded still
// counts, while a path that is only being downloaded does not.
bool ResourceManager::IsExistInAsyncLoadQueue(const std::string& strPath) const {
  return m_AsyncLoadResItemDict.contains(strPath);
}

// Drops the waiting requests without calling their callbacks. The one being loaded has left its
// queue and is still answered. The callbacks are gathered so that they are destroyed only after
// every queue has been emptied.
void ResourceManager::ClearupAsyncRequest() {
  std::vector<AsyncLoadCallback> dropped;
  for (auto& queue : m_LoadingAsyncResItemArray) {
    for (const Request& request : std::exchange(queue, {})) {
      for (const auto& record : request->CallbackList) dropped.push_back(TakeCaller(record));
      RetireRequest(request);
    }
  }
}

platform::Routine ResourceManager::CoroutineAsyncLoad() {
  const unsigned stops = m_nLoaderStops;
  while (true) {
    for (auto& queue : m_LoadingAsyncResItemArray) {
      // A queue is drained completely before the next one is looked at. A request that joins an
      // earlier queue meanwhile waits until the later ones are empty and the next frame begins.
      while (!queue.empty()) {
        const Request request = std::move(queue.front());
        queue.pop_front();
        const auto item =
            MakeItem(request->ResType, request->Path, request->UnloadResType, request->ExpireTime);
        try {
          co_await item->AsyncLoad();
        } catch (const std::exception& error) {
          // A failed load is only logged here; its callers are still answered, with the item as
          // the load left it.
          platform::Console::Error(error.what());
        }
        Dispatch(request, item);
        if (stops != m_nLoaderStops) co_return;
      }
    }
    co_await platform::NextFrame();
  }
}

void ResourceManager::Dispatch(const Request& request, const std::shared_ptr<ResourceItem>& item) {
  const unsigned stops = m_nLoaderStops;
  // One caller's release must not take the asset from those who come after it.
  ++item->m_nPinCount;
  // Emptying the list first marks the request as being answered. If a callback asks for the same
  // path and misses the cache, it gets a new request instead of joining a list that nobody will
  // read again. After a stop, the remaining callers are dropped unanswered.
  for (const auto& record : std::exchange(request->CallbackList, {})) {
    if (stops == m_nLoaderStops) Answer(TakeCaller(record), item);
  }
  --item->m_nPinCount;
  UnloadIfUnused(item);
  if (stops == m_nLoaderStops) RetireRequest(request);
}

void ResourceManager::Answer(const AsyncLoadCallback& caller,
                             const std::shared_ptr<ResourceItem>& item) {
  if (!caller.OnAsyncLoadFinish) return;
  // Cached first, so that a callback which loads or releases the same path meets this item.
  AddToCache(item);
  ++item->m_nPinCount;
  platform::RunGuarded([&] { caller.OnAsyncLoadFinish(item, caller.Param1); });
  --item->m_nPinCount;
  // Each caller with a callback gets one reference, counted only after the callback has returned;
  // until then the pin stands in for it.
  AddReference(*item);
  UnloadIfUnused(item);
}

void ResourceManager::CheckRequest(ELoadRequestPrior prior) const {
  if (!m_bIsInitialize) throw std::logic_error("the ResourceManager is not initialised");
  // The priority is used as an index into the queue array, so a value outside the range must be
  // refused before anything is queued.
  if (prior < ELoadRequestPrior::High || prior >= ELoadRequestPrior::Max) {
    throw std::out_of_range("no load priority " + std::to_string(static_cast<int>(prior)));
  }
}

ResourceManager::Request ResourceManager::SpawnRequest(AsyncLoadResItem terms) {
  Request request = m_AsyncLoadResItemPool->Spawn();
  *request = std::move(terms);
  return request;
}

void ResourceManager::AddCaller(AsyncLoadResItem& request, AsyncLoadCallback caller) {
  *request.CallbackList.emplace_back(m_AsyncLoadCallbackPool->Spawn()) = std::move(caller);
}

AsyncLoadCallback ResourceManager::TakeCaller(std::shared_ptr<AsyncLoadCallback> record) {
  // The record is emptied before it goes back, so the pool does not keep alive what the callback
  // captured.
  AsyncLoadCallback caller = std::exchange(*record, {});
  m_AsyncLoadCallbackPool->Recycle(std::move(record));
  return caller;
}

void ResourceManager::RetireRequest(const Request& request) {
  // The path may by now belong to a newer request.
  const auto listed = m_AsyncLoadResItemDict.find(request->Path);
  if (listed != m_AsyncLoadResItemDict.end() && listed->second == request) {
    m_AsyncLoadResItemDict.erase(listed);
  }
  request->Reset();
  m_AsyncLoadResItemPool->Recycle(request);
}
