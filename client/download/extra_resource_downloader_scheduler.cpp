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
  // A hold that came after its pass ended holds it from here.
  group->FinishTransition();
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
    if (m_CurrentGroup != group) m_CurrentGroup->AskToYield();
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

// A beginning goes back to a file that has failed; the rest of the pass to the others that failed
// only while its fetches store their files.
void ExtraResourceDownloader::BeginDownloadGroup(const Group& group) {
  group->m_bInPass = true;
  group->m_bRetryingFailed = false;
  group->m_bRecovered = false;
  group->m_bFailedUnpaused = false;
  group->m_FirstFilePauseEnd.reset();
  RunGroupFrom(group, group->FirstToBegin());
}

void ExtraResourceDownloader::ContinueDownloadGroup(const Group& group) {
  RunGroupFrom(group, group->NextToFetch());
}

void ExtraResourceDownloader::RunGroupFrom(const Group& group, size_t index) {
  group->Status = Downloading;
  for (; index < group->Entities.size(); index = group->NextToFetch()) {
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
    group->m_bFailedUnpaused = true;
    // Once, for it will fail again in every frame that is free.
    if (entity.FailureCounter == 1) {
      QVLogger::LogError(
          fmt::format("{} is no name that the bundle folder can keep", entity.FileName));
    }
    return false;
  }
  if (const auto pauseEnd = FetchPauseEnd(entity)) {
    Fail(entity);
    group->m_FirstFilePauseEnd =
        std::min(*pauseEnd, group->m_FirstFilePauseEnd.value_or(*pauseEnd));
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

// After an outage, a pass begins with one file that failed, and only once that is stored does it
// ask the mirrors for the others that failed: while they stay down, a pass costs them one file.
void ExtraResourceDownloader::OnDownloadFileFinish(const Group& group, DownloadEntity& entity,
                                                   bool bSuccess, const platform::Bytes& data) {
  group->m_bRetryingFailed = bSuccess && SaveDownloadFile(entity, data);
  if (group->m_bRetryingFailed) {
    OnFilePresent(group, entity, std::ssize(data));
  } else {
    Fail(entity);
    group->m_bFailedUnpaused = true;
    // A mirror that lacks the file, or storage that refuses it, will do so for every group; the
    // mirrors that are down say nothing of it, and come back for all.
    if (bSuccess || m_CurrentDownloadRequest.FileRefused()) PauseFetches(entity);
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
  const bool seemedWhole = group.FirstUnfinished() == group.Entities.size();
  if (seemedWhole) FailMissingEntities(group);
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
  // The pause would only slow a group that the mirrors serve again; but files that vanish once
  // stored would otherwise be asked for in every frame.
  if (group.m_bRecovered && !seemedWhole) return;
  if (!group.HasFailedSinceProgress()) ListAsWaiting(shared);
  // A pass that asked the mirrors nothing, for the files that it lacked wait out pauses of their
  // own, learnt nothing: it waits no longer than the first of those, however long its own has grown
  // meanwhile, so that it is in step with the files once the mirrors serve them again.
  if (group.m_FirstFilePauseEnd && !group.m_bFailedUnpaused) {
    group.m_RetryPause.BeginUntil(*group.m_FirstFilePauseEnd);
  } else {
    group.m_RetryPause.Begin();
  }
}

// Until it stores or finds a file, what it lacks can only shrink, and whatever shrinks it ends the
// listing: so it is listed once, at its first failed pass. One that the downloader has dropped is
// never listed, for nothing would unlist it but a file that it lacks.
void ExtraResourceDownloader::ListAsWaiting(const Group& group) {
  if (group->m_bDropped) return;
  for (size_t index = 0; index < group->Entities.size(); ++index) {
    const DownloadEntity& entity = group->Look(index);
    if (entity.Status == Success) continue;
    std::string name = FolderName(entity.FileName);
    auto& waiting = m_GroupsWaitingFor[name];
    // A name listed twice.
    if (!waiting.empty() && waiting.back().first == group) continue;
    waiting.emplace_back(group, group->m_WaitedFor.size());
    group->m_WaitedFor.emplace_back(std::move(name), waiting.size() - 1);
  }
}

// Each listing knows its place, and the last of its list takes it: so the groups that wait for a
// file cost their number when it arrives, however many other files they share.
void ExtraResourceDownloader::EndRetryPause(DownloadGroup& group) {
  group.m_RetryPause.End();
  for (const auto& [name, place] : std::exchange(group.m_WaitedFor, {})) {
    // Not there for the name that has just arrived.
    const auto found = m_GroupsWaitingFor.find(name);
    if (found == m_GroupsWaitingFor.end()) continue;
    ++m_nWaitingLooks;
    auto& waiting = found->second;
    if (place + 1 != waiting.size()) {
      waiting[place] = std::move(waiting.back());
      const auto& [moved, slot] = waiting[place];
      moved->m_WaitedFor[slot].second = place;
    }
    waiting.pop_back();
    if (waiting.empty()) m_GroupsWaitingFor.erase(found);
  }
}

// A group that waits out its pause for want of the file need wait no longer. One that had failed
// is here, whoever stored it: the mirrors serve again, so the pass goes on to the others that
// failed.
void ExtraResourceDownloader::OnFilePresent(const Group& group, DownloadEntity& entity,
                                            int64_t size) {
  if (entity.FailureCounter > 0) {
    group->m_bRetryingFailed = true;
    group->m_bRecovered = true;
    ++m_nRecoveries;
  }
  Succeed(entity, size);
  EndRetryPause(*group);
  const std::string name = FolderName(entity.FileName);
  m_PausedFetches.erase(name);
  auto waiting = m_GroupsWaitingFor.extract(name);
  if (waiting.empty()) return;
  for (const auto& [other, slot] : waiting.mapped()) {
    ++m_nWaitingLooks;
    EndRetryPause(*other);
  }
}

// However many groups lack the file, the mirrors are asked for it as often as for one group. After
// they have served a file that had failed, its pause begins anew at 1 s, as a group's does.
void ExtraResourceDownloader::PauseFetches(const DownloadEntity& entity) {
  PausedFetch& paused = m_PausedFetches[FolderName(entity.FileName)];
  if (paused.recoveries != m_nRecoveries) paused.pause.End();
  paused.recoveries = m_nRecoveries;
  paused.pause.Begin();
}

std::optional<float> ExtraResourceDownloader::FetchPauseEnd(const DownloadEntity& entity) const {
  const auto found = m_PausedFetches.find(FolderName(entity.FileName));
  if (found == m_PausedFetches.end() || !found->second.pause.IsRunning()) return std::nullopt;
  return found->second.pause.EndTime();
}

// A group may take long, and storage may be cleaned meanwhile.
void ExtraResourceDownloader::FailMissingEntities(DownloadGroup& group) {
  for (size_t index = 0; index < group.Entities.size(); ++index) {
    DownloadEntity& entity = group.Look(index);
    if (IsFileExists(entity)) continue;
    entity.Status = Failure;
    group.m_bFailedUnpaused = true;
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
  m_CurrentGroup->m_nNextBegin = static_cast<size_t>(m_CurrentGroup->CurrentEntityIndex);
  m_CurrentGroup->TransitionGroupStatus(Stop);
  m_CurrentGroup->FinishTransition();
}

}  // namespace QVLib
