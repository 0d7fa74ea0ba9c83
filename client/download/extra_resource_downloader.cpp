/*
 * Sets up, resets and ends the downloader, and turns the manifest into the default group.
 * `Initialize` stores the mirrors and hands over to `LogicResetGame`, which empties the queues
 * through `TakeGroups` and has `CollectDefaultGroup` read the manifest and queue what is missing.
 * Nothing is fetched here: a queued group waits for `OnUpdate` to give it a turn. `Terminate`
 * empties the queues too, but keeps the mirrors, so a later `LogicResetGame` can start again
 * without `Initialize`.
 */
#include "client/download/extra_resource_downloader.h"

#include <fmt/core.h>

#include <stdexcept>
#include <utility>

#include "client/core/json_helper.h"
#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "platform/base/files.h"
#include "platform/device/console.h"

namespace QVLib {
namespace {

constexpr int kMaxPooledRecords = 100;
constexpr const char* kManifest = ExtraResourceDownloader::DEFAILT_EXTRA_DOWNLOAD_MANIFEST;

std::string ReadManifestText() {
  const std::string downloaded = ResourceManager::DownloadPath() + "/" + kManifest;
  if (platform::FileExists(downloaded)) return platform::ReadFile(downloaded);
  // Without either manifest the text is empty, which `ReadManifest` takes as a manifest that lists
  // nothing.
  return ResourceManager::Instance().LoadTextWWWSync(kManifest).value_or("");
}

/// One that is missing or cannot be used lists nothing.
ExtraDownloadManifest ReadManifest() {
  try {
    const std::string text = ReadManifestText();
    if (text.empty()) return {};
    if (auto manifest = JsonHelper::Deserialize<ExtraDownloadManifest>(text)) {
      return std::move(*manifest);
    }
    QVLogger::Log("没有额外资源需要下载");
  } catch (const std::runtime_error& error) {
    QVLogger::LogError(fmt::format("{} cannot be read: {}", kManifest, error.what()));
  }
  return {};
}

}  // namespace

void ExtraResourceDownloader::Initialize(const ServerAddressGroup& serverAddresses) {
  if (m_bInitialized) return;
  m_ServerAddresses.emplace(serverAddresses);
  // Guarded, so that a folder that cannot be created does not keep the groups from being queued;
  // `SaveDownloadFile` creates the folder it needs before each write anyway.
  platform::RunGuarded([] { platform::CreateFolders(ResourceManager::DownloadBundlesPath()); });
  LogicResetGame();
}

void ExtraResourceDownloader::LogicResetGame() {
  // Comes first, so that a throw leaves the present groups as they are.
  CheckMirrors();
  // Held by name until the end of the scope: the old groups are released once the new default
  // group is queued and the downloader counts as initialised.
  const GroupLists dropped = TakeGroups();
  m_AsyncDownloadedCallbackClassPool =
      ResourceManager::Instance().GetClassObjectPool<AsyncDownloadedCallback>(kMaxPooledRecords);
  CollectDefaultGroup();
  m_bInitialized = true;
}

void ExtraResourceDownloader::Terminate() {
  // The flag falls before anything is taken down, so a second or nested call returns here.
  if (!std::exchange(m_bInitialized, false)) return;
  AbortCurrentGroup();
  const GroupLists dropped = TakeGroups();
  m_AsyncDownloadedCallbackClassPool = nullptr;
}

void ExtraResourceDownloader::CheckMirrors() const {
  if (!m_ServerAddresses) throw std::logic_error("the ExtraResourceDownloader is not initialised");
}

// The caller lets the groups die last: what their callbacks captured may call back in.
ExtraResourceDownloader::GroupLists ExtraResourceDownloader::TakeGroups() {
  // `OnUpdate` and `OnDownloadGroupSuccess` compare this count after their callbacks, and stop
  // walking or answering when it has changed.
  ++m_nResets;
  m_LoadedDownloadGroupLookup.clear();
  m_ResourceIntegrityFastLookup.clear();
  m_PausedFetches.clear();
  for (const auto& [name, groups] : std::exchange(m_GroupsWaitingFor, {})) {
    // A group that is still fetching outlives the reset. Its places refer to the lists just
    // discarded, and `EndRetryPause` would otherwise apply them to new lists under the same names.
    for (const auto& [group, slot] : groups) group->m_WaitedFor.clear();
  }
  for (const auto& list : m_DownloadGroupProrityArray) {
    for (const Group& group : list) group->m_bDropped = true;
  }
  return std::exchange(m_DownloadGroupProrityArray, {});
}

void ExtraResourceDownloader::CollectDefaultGroup() {
  m_DefaultDownloadGroup = nullptr;
  m_DefaultExtraReourceFileLookup.clear();

  const auto group = std::make_shared<DownloadGroup>();
  for (const ResourceFile& file : ReadManifest().ResourceFiles) {
    // Files that are present are entered too, so that their sizes can be looked up. Of a name
    // listed twice, the first entry stays.
    m_DefaultExtraReourceFileLookup.try_emplace(file.FileName, file);
    if (!ResourceManager::Instance().IsFileExists(file.FileName, file.FileType)) {
      group->AddEntity(file.FileName, file.FileSize);
    }
  }
  if (group->Entities.empty()) return;

  group->GroupId = GROUPID_DEFAULT;
  if (!AutoActiveDefaultDownloadGroupWhenCreate) group->Status = EDownloadStatus::Stop;
  // The group knows only this forwarder, so listeners stay registered when a reset replaces the
  // group.
  group->OnDownloadProgressEvent = {this, &ExtraResourceDownloader::ForwardDefaultProgress};
  m_DefaultDownloadGroup = group;
  // It is not entered in `m_LoadedDownloadGroupLookup`, so a request that uses the same id gets a
  // group of its own.
  AddDownloadGroupPrority(group, EDownloadPrority::Middle);
}

void ExtraResourceDownloader::ForwardDefaultProgress(const std::string& groupId,
                                                     int64_t downloadSize, int64_t totalSize) {
  m_DefaultDownloadProgressCallback.ForEach([&](const ResDownloadProgressCallback& listener) {
    // Guarded one by one, so that a listener that throws does not keep the rest from being told.
    platform::RunGuarded([&] { listener(groupId, downloadSize, totalSize); });
  });
}

void ExtraResourceDownloader::RegisterDefaultDownloadProgressEvent(
    ResDownloadProgressCallback downloadProgressEvent) {
  m_DefaultDownloadProgressCallback += std::move(downloadProgressEvent);
}

void ExtraResourceDownloader::UnRegisterDefaultDownloadProgressEvent(
    const ResDownloadProgressCallback& downloadProgressEvent) {
  m_DefaultDownloadProgressCallback -= downloadProgressEvent;
}

std::string ExtraResourceDownloader::CurrentConfigUrl() const {
  return m_ServerAddresses ? m_ServerAddresses->GetServerUrl(EServerAddressUrlType::Configs) : "";
}

std::string ExtraResourceDownloader::CurrentBundlesUrl() const {
  return m_ServerAddresses ? m_ServerAddresses->GetServerUrl(EServerAddressUrlType::Bundles) : "";
}

ExtraResourceDownloader::Group ExtraResourceDownloader::PeekInDownloadQueue(
    const std::string& groupId) const {
  // Walks from `Fantastic` down to `Low`, so the first match is the most urgent one. Unlike
  // `IsExitInDownlodingQueue`, it finds the default group as well.
  for (const auto& list : m_DownloadGroupProrityArray) {
    for (const Group& group : list) {
      if (group->GroupId == groupId) return group;
    }
  }
  return nullptr;
}

bool ExtraResourceDownloader::IsExitInDownlodingQueue(const std::string& groupId) const {
  return m_LoadedDownloadGroupLookup.contains(groupId);
}

void ExtraResourceDownloader::PauseDownloadGroup(const Group& group) {
  if (group) group->TransitionGroupStatus(EDownloadStatus::Stop);
}

void ExtraResourceDownloader::ResumeDownloadGroup(const Group& group) {
  if (group) group->ResumeGroup();
}

void ExtraResourceDownloader::FailureDownloadGroup(const Group& group) {
  // Once the group has this status, `OnUpdate` takes it off its list and queues it one priority
  // lower, with `Low` as the floor: from `Middle` (3) it goes to `Low` (4), and from `Low` it goes
  // to the end of the same list.
  if (group) group->TransitionGroupStatus(EDownloadStatus::Failure);
}

}  // namespace QVLib
