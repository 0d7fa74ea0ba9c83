#include <fmt/core.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "client/core/qv_logger.h"
#include "client/download/extra_resource_downloader.h"
#include "client/resource/asset_bundle_manager.h"
#include "client/resource/resource_manager.h"
#include "platform/base/files.h"
#include "platform/device/console.h"

namespace QVLib {

using enum EDownloadStatus;

namespace {

/// Nothing for a name that would lead out of the bundle folder, or that a later write of another
/// bundle could take for its part.
std::optional<std::string> StoragePath(const DownloadEntity& entity) {
  if (platform::CouldBeAPart(entity.FileName)) return std::nullopt;
  return platform::ContainedPath(ResourceManager::DownloadBundlesPath(), entity.FileName);
}

std::string MirrorName(const DownloadEntity& entity) {
  const std::string hash = AssetBundleManager::Instance().GetBundleHash(entity.FileName);
  return hash.empty() ? entity.FileName : hash;
}

ExpectedBody Expected(const DownloadEntity& entity) {
  ExpectedBody expected{.MD5 = AssetBundleManager::Instance().GetBundleMD5(entity.FileName),
                        .NonEmpty = entity.RawFileSize != 0};
  // On top of the usual limit, since the manifest's size need not be exact.
  expected.SizeLimit += std::max<int64_t>(entity.RawFileSize, 0);
  return expected;
}

bool SaveDownloadFile(const DownloadEntity& entity, const platform::Bytes& data) {
  const std::string path = StoragePath(entity).value();
  if (data.empty()) {
    QVLogger::LogEditor("下载完数据为空: " + path, platform::kRed);
    return false;
  }
  try {
    platform::CreateFolders(std::string(platform::ParentFolder(path)));
    platform::ReplaceFile(path, data);
    return true;
  } catch (const std::system_error& error) {
    QVLogger::LogError(fmt::format("{} cannot be stored: {}", entity.FileName, error.what()));
    return false;
  }
}

void NotifyDownloadProgress(const DownloadGroup& group) {
  platform::RunGuarded([&] {
    group.OnDownloadProgressEvent(group.GroupId, group.TotalDownloadSize, group.TotalFileSize);
  });
}

void Succeed(DownloadEntity& entity, int64_t size) {
  entity.Status = Success;
  AddFileSize(entity.Group->TotalDownloadSize, size);
  NotifyDownloadProgress(*entity.Group);
}

void Fail(DownloadEntity& entity) {
  entity.Status = Failure;
  ++entity.FailureCounter;
}

/// The name as the bundle folder sees it, so that "./b" and "b" are one file, as they are for the
/// resource manager; as it stands when the folder refuses it, and no such file can arrive.
std::string FolderName(const std::string& fileName) {
  return platform::ContainedPath("", fileName).value_or(fileName);
}

}  // namespace

void ExtraResourceDownloader::OnUpdate() {
  if (!m_bInitialized) return;
  const unsigned resets = m_nResets;
  for (size_t prority = 0; prority < m_DownloadGroupProrityArray.size(); ++prority) {
    auto& list = m_DownloadGroupProrityArray[prority];
    for (size_t index = 0; index < list.size();) {
      // This copy keeps the group alive through whatever its callbacks do.
      const Group group = list[index];
      if (group->Status == Stop || group->IsAwaitingRetry()) {
        ++index;
        continue;
      }
      if (group->Status != Failure && group->Status != Success) return GiveTurn(group);

      list.erase(list.begin() + index);
      if (group->Status == Failure) {
        OnDownloadGroupFailure(group, static_cast<EDownloadPrority>(prority));
      } else {
        OnDownloadGroupSuccess(group);
        if (resets != m_nResets) return;
      }
    }
  }
}

void ExtraResourceDownloader::AddDownloadGroupPrority(const Group& group,
                                                      EDownloadPrority newPrority) {
  m_DownloadGroupProrityArray[static_cast<size_t>(newPrority)].push_back(group);
}

void ExtraResourceDownloader::ChangeDownloadGroupPrority(const Group& group,
                                                         EDownloadPrority newPrority) {
  group->Status = Pending;
  group->m_bInPass = false;
  AddDownloadGroupPrority(group, newPrority);
}

void ExtraResourceDownloader::OnDownloadGroupFailure(const Group& group, EDownloadPrority prority) {
  const auto lower = static_cast<EDownloadPrority>(static_cast<int>(prority) + 1);
  ChangeDownloadGroupPrority(group, std::min(lower, EDownloadPrority::Low));
}

void ExtraResourceDownloader::OnDownloadGroupSuccess(const Group& group) {
  // Unlisted before anyone is told, so that a new request for the id does not join too late. A
  // request that took the default group's id is another group.
  if (group != m_DefaultDownloadGroup) m_LoadedDownloadGroupLookup.erase(group->GroupId);
  m_ResourceIntegrityFastLookup.insert(group->GroupId);

  const unsigned resets = m_nResets;
  const auto pool = m_AsyncDownloadedCallbackClassPool;
  for (const auto& record : std::exchange(group->CallbackList, {})) {
    if (resets == m_nResets) Answer(*record, group->GroupId);
    record->Reset();
    pool->Recycle(record);
  }
  QVLogger::LogEditor(fmt::format("资源组下载完成: {0}", group->GroupId), platform::kGreen);
}

void ExtraResourceDownloader::GiveTurn(const Group& group) {
  if (m_CurrentGroup && m_CurrentGroup->Status == Downloading) {
    if (m_CurrentGroup != group) m_CurrentGroup->TransitionGroupStatus(Pause);
  } else if (m_CurrentGroup == group) {
    TakeUpDownloadGroup(group);
  } else {
    ChangeDownloadGroup(group);
  }
}

void ExtraResourceDownloader::ChangeDownloadGroup(const Group& newGroup) {
  // Current before it starts, so that a `Terminate` from its progress callback finds it.
  const Group previous = std::exchange(m_CurrentGroup, newGroup);
  TakeUpDownloadGroup(newGroup);
}

// One that was set aside for another, or held by the game, goes on where its pass stopped.
void ExtraResourceDownloader::TakeUpDownloadGroup(const Group& group) {
  if (group->Status == Pause || group->m_bInPass) {
    ContinueDownloadGroup(group);
  } else {
    BeginDownloadGroup(group);
  }
}

// Only a beginning goes back to a file that has failed.
void ExtraResourceDownloader::BeginDownloadGroup(const Group& group) {
  group->m_bInPass = true;
  RunGroupFrom(group, group->FirstUnfinished());
}

void ExtraResourceDownloader::ContinueDownloadGroup(const Group& group) {
  RunGroupFrom(group, group->FirstPending());
}

void ExtraResourceDownloader::RunGroupFrom(const Group& group, size_t index) {
  group->Status = Downloading;
  for (; index < group->Entities.size(); index = group->FirstPending()) {
    group->CurrentEntityIndex = static_cast<int32_t>(index);
    if (BuildDownload(group, group->Entities[index]) || !MoveToNextDownloadEntity(group)) return;
  }
  FinishDownloadGroup(group);
}

bool ExtraResourceDownloader::BuildDownload(const Group& group, DownloadEntity& entity) {
  if (IsFileExists(entity)) {
    OnFilePresent(group, entity, entity.RawFileSize);
    return false;
  }
  if (!StoragePath(entity)) {
    Fail(entity);
    // Once, for it will fail again in every frame that is free.
    if (entity.FailureCounter == 1) {
      QVLogger::LogError(
          fmt::format("{} is no name that the bundle folder can keep", entity.FileName));
    }
    return false;
  }
  entity.Status = Downloading;
  // The group owns the entity, and the callback keeps the group.
  const auto onFinish = [this, group, &entity](const std::string& /*file*/, bool bSuccess,
                                               const platform::Bytes& data, const std::any&) {
    OnDownloadFileFinish(group, entity, bSuccess, data);
  };
  m_CurrentDownloadRequest.StartDownload(*m_ServerAddresses, EServerAddressUrlType::Bundles,
                                         MirrorName(entity), {}, onFinish, Expected(entity));
  return true;
}

void ExtraResourceDownloader::OnDownloadFileFinish(const Group& group, DownloadEntity& entity,
                                                   bool bSuccess, const platform::Bytes& data) {
  if (bSuccess && SaveDownloadFile(entity, data)) {
    OnFilePresent(group, entity, std::ssize(data));
  } else {
    Fail(entity);
  }
  if (MoveToNextDownloadEntity(group)) ContinueDownloadGroup(group);
}

bool ExtraResourceDownloader::MoveToNextDownloadEntity(const Group& group) {
  group->FinishTransition();
  if (group->Status == Stop) return false;
  if (group->CurrentEntityIndex + 1 < std::ssize(group->Entities)) {
    return group->Status == Downloading;
  }
  FinishDownloadGroup(group);
  return false;
}

void ExtraResourceDownloader::FinishDownloadGroup(const Group& shared) {
  DownloadGroup& group = *shared;
  group.m_bInPass = false;
  if (group.FirstUnfinished() == group.Entities.size()) FailMissingEntities(group);
  const size_t unfinished = group.FirstUnfinished();
  if (unfinished == group.Entities.size()) {
    group.Status = Success;
    return;
  }
  if (const DownloadEntity& entity = group.Entities[unfinished]; entity.Status != Failure) {
    QVLogger::LogEditor("额外资源下载进入异常:下载组不应该有这个状态的: " + entity.FileName,
                        platform::kRed);
  }
  ++group.FailureCounter;
  group.Status = Failure;
  if (!group.HasFailedSinceProgress()) ListAsWaiting(shared);
  group.PauseBeforeRetry();
}

// Until it stores or finds a file, what it lacks can only shrink, and whatever shrinks it ends the
// listing: so it is listed once, at its first failed pass.
void ExtraResourceDownloader::ListAsWaiting(const Group& group) {
  for (size_t index = 0; index < group->Entities.size(); ++index) {
    const DownloadEntity& entity = group->Look(index);
    if (entity.Status == Success) continue;
    std::string name = FolderName(entity.FileName);
    auto& waiting = m_GroupsWaitingFor[name];
    // A name listed twice.
    if (!waiting.empty() && waiting.back() == group) continue;
    waiting.push_back(group);
    group->m_WaitedForNames.push_back(std::move(name));
  }
}

void ExtraResourceDownloader::EndRetryPause(DownloadGroup& group) {
  group.ResetRetryPause();
  for (const std::string& name : std::exchange(group.m_WaitedForNames, {})) {
    const auto found = m_GroupsWaitingFor.find(name);
    if (found == m_GroupsWaitingFor.end()) continue;
    std::erase_if(found->second, [&](const Group& other) { return other.get() == &group; });
    if (found->second.empty()) m_GroupsWaitingFor.erase(found);
  }
}

// A group that waits out its pause for want of the file need wait no longer.
void ExtraResourceDownloader::OnFilePresent(const Group& group, DownloadEntity& entity,
                                            int64_t size) {
  Succeed(entity, size);
  EndRetryPause(*group);
  auto waiting = m_GroupsWaitingFor.extract(FolderName(entity.FileName));
  if (waiting.empty()) return;
  for (const Group& other : waiting.mapped()) EndRetryPause(*other);
}

// A group may take long, and storage may be cleaned meanwhile.
void ExtraResourceDownloader::FailMissingEntities(DownloadGroup& group) {
  for (size_t index = 0; index < group.Entities.size(); ++index) {
    DownloadEntity& entity = group.Look(index);
    if (IsFileExists(entity)) continue;
    entity.Status = Failure;
    group.m_nFirstUnfinished = 0;
  }
}

void ExtraResourceDownloader::AbortCurrentGroup() {
  m_CurrentDownloadRequest.Close();
  if (!m_CurrentGroup || m_CurrentGroup->Status != Downloading) return;
  // Its file will never end, and no later group must wait for that.
  DownloadEntity& entity = m_CurrentGroup->Entities.at(m_CurrentGroup->CurrentEntityIndex);
  if (entity.Status == Downloading) entity.Status = Pending;
  // That file comes first if it is ever taken up again.
  m_CurrentGroup->m_bInPass = false;
  m_CurrentGroup->TransitionGroupStatus(Stop);
  m_CurrentGroup->FinishTransition();
}

}  // namespace QVLib
