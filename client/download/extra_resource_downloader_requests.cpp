/*
 * Answers which bundles assets still lack, and turns requests for them into queued groups. Paths
 * are resolved to bundles by `AssetBundleManager`, checked against storage, and sized from the
 * manifest's lookup. Both download calls end in `RequestGroup`, which answers at once when there
 * is nothing to fetch, joins the caller to an unanswered group of the same id, or queues a new
 * group. From there `OnUpdate` takes over, and `OnDownloadGroupSuccess` answers the callers.
 */
#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "client/core/qv_logger.h"
#include "client/download/extra_resource_downloader.h"
#include "client/resource/asset_bundle_manager.h"
#include "client/resource/resource_manager.h"
#include "platform/device/console.h"

namespace QVLib {
namespace {

bool IsPresent(const std::string& bundle) {
  return ResourceManager::Instance().IsFileExists(bundle, EResourceFileType::Bundle);
}

/// The bundles that the paths lack, each once, in the order they are first met.
std::vector<std::string> MissingBundles(std::span<const std::string> paths) {
  std::vector<std::string> missing;
  // The views point into the strings that `GetRequireAssetbundles` hands out, so those must live
  // until the whole walk has ended, not just one path's turn.
  std::unordered_set<std::string_view> met;
  for (const std::string& path : paths) {
    for (const std::string& bundle : AssetBundleManager::Instance().GetRequireAssetbundles(path)) {
      // Inserting first means that storage is asked once for each bundle, also when it is present.
      // For paths that need a, b and b, c, with only a present, three checks give b, c.
      if (met.insert(bundle).second && !IsPresent(bundle)) missing.push_back(bundle);
    }
  }
  return missing;
}

}  // namespace

bool ExtraResourceDownloader::IsEnabled() const {
  return m_bInitialized && ResourceItem::EnableExtraDownload;
}

bool ExtraResourceDownloader::ShouldDownloadFromNetwork(const std::string& filePath) {
  // A no given while disabled is not remembered, so the path is examined properly once downloads
  // are enabled.
  if (!IsEnabled() || m_ResourceIntegrityFastLookup.contains(filePath)) return false;
  const auto& bundles = AssetBundleManager::Instance().GetRequireAssetbundles(filePath);
  if (!ResourceManager::Instance().IsFileExists(bundles, EResourceFileType::Bundle)) return true;
  // A yes is not stored, since the bundles may arrive at any time. The entry stays until
  // `TakeGroups` clears it, even if a bundle is deleted meanwhile; `RequestGroup` does not consult
  // it and checks storage afresh.
  m_ResourceIntegrityFastLookup.insert(filePath);
  return false;
}

bool ExtraResourceDownloader::ShouldDownloadFromNetworkMuti(
    const std::vector<std::string>& filePaths) {
  // Stops at the first incomplete path, so the paths after it are neither examined nor remembered.
  return std::any_of(filePaths.begin(), filePaths.end(),
                     [&](const std::string& path) { return ShouldDownloadFromNetwork(path); });
}

bool ExtraResourceDownloader::ShouldDownloadFromNetworkMuti(
    const std::vector<std::string>& filePaths, std::vector<std::string>& downloadFiles,
    int64_t& needDownloadSize) {
  // Cleared before the paths are read, so `downloadFiles` must not be the same vector as
  // `filePaths`.
  downloadFiles.clear();
  needDownloadSize = 0;
  // Here nothing was examined, and the size stays 0 rather than 1.
  if (!IsEnabled() || filePaths.empty()) return false;

  std::vector<std::string> incomplete;
  for (const std::string& path : filePaths) {
    if (ShouldDownloadFromNetwork(path)) incomplete.push_back(path);
  }
  downloadFiles = MissingBundles(incomplete);
  if (downloadFiles.empty()) needDownloadSize = 1;
  // A bundle of 300 and one that the manifest lacks give 301. With no bundles, the 1 set above
  // stands.
  for (const std::string& bundle : downloadFiles) AddFileSize(needDownloadSize, SizeOf(bundle));
  return !downloadFiles.empty();
}

int64_t ExtraResourceDownloader::CalculateDownloadSize(const std::string& filePath) const {
  if (!ResourceItem::EnableExtraDownload) return 0;
  int64_t size = 0;
  for (const auto& bundle : MissingBundles(Paths(&filePath, 1))) AddFileSize(size, SizeOf(bundle));
  return size;
}

const ResourceFile* ExtraResourceDownloader::GetDownloadResourceFile(
    const std::string& fileName, EResourceFileType /*fileType*/) const {
  // Found by name alone; the file type plays no part.
  const auto found = m_DefaultExtraReourceFileLookup.find(fileName);
  return found == m_DefaultExtraReourceFileLookup.end() ? nullptr : &found->second;
}

int64_t ExtraResourceDownloader::SizeOf(const std::string& fileName) const {
  const ResourceFile* file = GetDownloadResourceFile(fileName, EResourceFileType::Bundle);
  return file ? file->FileSize : 1;
}

bool ExtraResourceDownloader::IsFileExists(const DownloadEntity& entity) const {
  return IsPresent(entity.FileName);
}

bool ExtraResourceDownloader::DownloadAsync(const std::string& filePath,
                                            ResDownloadFinishedCallback onDownloadFinishEvent,
                                            std::any userData, EDownloadPrority downloadPrority,
                                            ResDownloadProgressCallback onDownloadProgressEvent) {
  // The span refers to the caller's string. `RequestGroup` reads it only in `CollectGroup`, before
  // it calls back.
  return RequestGroup(filePath, Paths(&filePath, 1),
                      {std::move(onDownloadFinishEvent), std::move(userData)}, downloadPrority,
                      std::move(onDownloadProgressEvent));
}

bool ExtraResourceDownloader::DownloadMutiAsync(
    const std::string& groupId, const std::vector<std::string>& filePaths,
    ResDownloadFinishedCallback onDownloadFinishEvent, std::any userData,
    EDownloadPrority downloadPrority, ResDownloadProgressCallback onDownloadProgressEvent) {
  return RequestGroup(groupId, filePaths, {std::move(onDownloadFinishEvent), std::move(userData)},
                      downloadPrority, std::move(onDownloadProgressEvent));
}

// The id is a copy: the callback may drop whatever owns the caller's.
bool ExtraResourceDownloader::RequestGroup(std::string groupId, Paths filePaths,
                                           AsyncDownloadedCallback caller,
                                           EDownloadPrority downloadPrority,
                                           ResDownloadProgressCallback onProgress) {
  CheckMirrors();
  // The value later indexes the array of lists, so only 0 to 4 may pass. Both checks precede any
  // answer or change to the queues.
  if (downloadPrority < EDownloadPrority::Fantastic || downloadPrority >= EDownloadPrority::Max) {
    throw std::out_of_range("no download priority " +
                            std::to_string(static_cast<int>(downloadPrority)));
  }
  if (!ResourceItem::EnableExtraDownload) {
    QVLogger::LogEditor("请求：不支持额外下载: " + groupId, platform::kWhite);
    Answer(caller, groupId);
    return false;
  }
  // A game may ask again in every frame: that is no reason to ask the mirrors sooner.
  if (IsExitInDownlodingQueue(groupId)) {
    // The group leaves the lookup just before its callers are answered, so one that joins here is
    // still among them.
    AddCaller(*m_LoadedDownloadGroupLookup.at(groupId), std::move(caller));
    QVLogger::LogEditor("请求：已经在下载该追加资源了: " + groupId, platform::kWhite);
    return true;
  }

  const Group group = CollectGroup(groupId, filePaths);
  // Tested before the check for `Terminate`, so a request whose bundles are all present is
  // answered even after it.
  if (group->Entities.empty()) {
    QVLogger::LogEditor("请求：已经下载完成了该追加资源了: " + groupId, platform::kWhite);
    Answer(caller, groupId);
    return false;
  }
  // Must come before `AddCaller`, which takes records from a pool that `Terminate` has released.
  if (!m_bInitialized) throw std::logic_error("the ExtraResourceDownloader has been terminated");
  group->OnDownloadProgressEvent = std::move(onProgress);
  m_LoadedDownloadGroupLookup.emplace(groupId, group);
  AddCaller(*group, std::move(caller));
  QVLogger::LogEditor("请求：有新的追加资源要下载了: " + groupId, platform::kWhite);
  AddDownloadGroupPrority(group, downloadPrority);
  return true;
}

ExtraResourceDownloader::Group ExtraResourceDownloader::CollectGroup(const std::string& groupId,
                                                                     Paths filePaths) const {
  const auto group = std::make_shared<DownloadGroup>();
  group->GroupId = groupId;
  // `OnUpdate` passes over a group in `Stop`, so it keeps its place in the list until it is
  // resumed.
  if (!AutoActiveOtherDownloadGroupWhenCreate) group->Status = EDownloadStatus::Stop;
  for (const std::string& bundle : MissingBundles(filePaths)) {
    // Only logged: the bundle is still queued, because its name on the mirrors and its digest come
    // from `AssetBundleManager`, not from the manifest.
    if (!m_DefaultExtraReourceFileLookup.contains(bundle)) {
      QVLogger::LogEditor("请求：resourceFile:不存在 " + bundle, platform::kRed);
    }
    group->AddEntity(bundle, SizeOf(bundle));
  }
  return group;
}

void ExtraResourceDownloader::AddCaller(DownloadGroup& group, AsyncDownloadedCallback caller) {
  // A request without a callback takes no record from the pool; its group is fetched all the same.
  if (!caller.OnDownloadFinishedEvent) return;
  *group.CallbackList.emplace_back(m_AsyncDownloadedCallbackClassPool->Spawn()) = std::move(caller);
}

void ExtraResourceDownloader::Answer(const AsyncDownloadedCallback& caller,
                                     const std::string& groupId) {
  if (!caller.OnDownloadFinishedEvent) return;
  // Guarded, so that in `OnDownloadGroupSuccess` a callback that throws does not keep the other
  // callers from their answers or the records from being recycled.
  platform::RunGuarded([&] { caller.OnDownloadFinishedEvent(groupId, true, caller.UserData); });
}

}  // namespace QVLib
