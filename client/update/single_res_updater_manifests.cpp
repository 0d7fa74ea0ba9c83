#include <fmt/core.h>

#include <system_error>
#include <unordered_set>

#include "client/core/json_helper.h"
#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "client/update/download_folder.h"
#include "client/update/package_updater.h"
#include "client/update/single_res_updater.h"
#include "client/update/update_manager.h"
#include "client/update/update_reports.h"
#include "platform/base/files.h"

namespace ZR {
namespace {

using QVLib::JsonHelper;
using QVLib::QVLogger;
using QVLib::RetryRule;

constexpr const char* kManifestName = UpdateManager::UPDATER_MANIFEST_FILE_NAME;

}  // namespace

// No package leads to this version, so what is left of one is no longer needed. It goes before any
// file is stored, so that no stored file can be taken for it.
void SingleResUpdater::LoadManifest() {
  DownloadFolder::Create();
  PackageUpdater::RemoveSupersededPackage(nullptr);
  // As the fetches before this one have left the run's memory of mirrors.
  ResetServerUrlConter();
  LoadServerManifest();
}

void SingleResUpdater::LoadServerManifest() {
  auto options = RetryRule::TryOptions(QVLib::JoinUrl(CurrentConfigUrl(), kManifestName));
  options.body_limit = kMaxSettingsFileSize;
  m_CurDownloadRequest = platform::HttpRequest::Send(
      std::move(options), {.on_complete = Bind(&SingleResUpdater::FinishLoadServerManifest)});
}

void SingleResUpdater::FinishLoadServerManifest(platform::HttpResponse* response) {
  if (!BringsFile(response, response ? response->body.size() : 0)) {
    return RetryServerManifest(RetryRule::Reason(response), RetryRule::BlameOf(response));
  }
  OnFetchSuccess();
  QVLogger::Log("finish downloading server manifest");
  try {
    m_ServerUpdateManifest = JsonHelper::Deserialize<UpdaterManifest>(response->body);
    if (m_ServerUpdateManifest && !m_ServerUpdateManifest->Files) {
      throw platform::JsonError("it has no Files");
    }
  } catch (const platform::JsonError& error) {
    LogUnusableFile(kManifestName, error.what());
    return FailBeforeDownload();
  }
  LoadLocalManifest();
}

void SingleResUpdater::RetryServerManifest(const std::string& reason, RetryRule::Blame blame) {
  QVLogger::LogError(
      fmt::format("download server manifest fail : {0}, file:{1} ", reason, CurrentConfigUrl()));
  const auto [next, failCount] = m_Retry.OnFailure(*m_ServerAddresses, blame);
  if (next == RetryRule::Next::GiveUp) return FailBeforeDownload();
  QVLogger::LogError(
      next == RetryRule::Next::SameMirror
          ? fmt::format("try argin {0}: {1}, file:{2} ", failCount, reason, CurrentConfigUrl())
          : fmt::format("use backup url try argin : {0}, file:{1} ", reason, CurrentConfigUrl()));
  LoadServerManifest();
}

void SingleResUpdater::LoadLocalManifest() {
  const std::string downloaded = DownloadFolder::PathOf(kManifestName);
  if (!platform::FileExists(downloaded)) {
    return ResourceManager::Instance().LoadResourceWWW(
        ResourceManager::AppContentWWWPath() + "/" + kManifestName,
        [self = shared_from_this()](const platform::FileFetch& fetch) {
          self->OnFinishLoadLocalManifest(fetch);
        });
  }
  std::string text;
  try {
    text = platform::ReadFile(downloaded);
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
  }
  HandleLocalManifestAfterLoad(text);
}

void SingleResUpdater::OnFinishLoadLocalManifest(const platform::FileFetch& fetch) {
  if (m_bCloseDownload) return;
  if (fetch.Error().empty()) return HandleLocalManifestAfterLoad(fetch.Text());
  QVLogger::LogError(EventArgs().Msg + ", " + fetch.Error());
  FailBeforeDownload();
}

// A damaged manifest counts as empty: that costs a download, where an error would be for good.
void SingleResUpdater::HandleLocalManifestAfterLoad(std::string_view text) {
  try {
    m_LocalUpdateManifest =
        JsonHelper::Deserialize<UpdaterManifest>(text).value_or(UpdaterManifest());
  } catch (const platform::JsonError& error) {
    LogUnusableFile(std::string("the local ") + kManifestName, error.what());
  }
  if (!m_LocalUpdateManifest.Files) m_LocalUpdateManifest.Files.emplace();
  for (size_t i = 0; i < m_LocalUpdateManifest.Files->size(); ++i) {
    m_LocalUpdaterManifestDict.try_emplace((*m_LocalUpdateManifest.Files)[i].FileName, i);
  }
  CheckUpdate();
}

void SingleResUpdater::CheckUpdate() {
  QVLogger::Log("CheckUpdate");
  try {
    _updateResList = GetUpdateABList();
  } catch (const std::invalid_argument& error) {
    LogUnusableFile(kManifestName, error.what());
    return FailBeforeDownload();
  }
  if (_updateResList.empty()) {
    QVLogger::Log("NO_SOURCE_UPDATE");
    RaiseUpdateEvent(UpdateStatus::NO_UPDATE);
    OnFinish(true, false, true);
    return;
  }
  m_bAwaitsGoAhead = true;
  EventArgs().TotalSize = m_NeedDownloadSize;
  EventArgs().Msg = m_ServerUpdateManifest->Version;
  QVLogger::Log("Have Update,to be confirmed");
  RaiseUpdateEvent(UpdateStatus::HAVE_UPDATE);
}

std::deque<UpdateFileEntity> SingleResUpdater::GetUpdateABList() {
  std::deque<UpdateFileEntity> changed;
  if (!m_ServerUpdateManifest) return changed;
  std::unordered_set<std::string_view> seen;
  for (const UpdateFileEntity& entity : *m_ServerUpdateManifest->Files) {
    if (!seen.insert(entity.FileName).second) continue;
    // Also when it is not fetched now: a file of this name, from an earlier package or release,
    // would be lost to the next write of its neighbour, and stay listed.
    if (NamesAPart(entity)) {
      throw std::invalid_argument("no file can be named " + entity.FileName +
                                  ", which is where another is written aside");
    }
    const auto local = m_LocalUpdaterManifestDict.find(entity.FileName);
    if (local != m_LocalUpdaterManifestDict.end() &&
        (*m_LocalUpdateManifest.Files)[local->second].FileHash == entity.FileHash) {
      continue;
    }
    const auto path = TargetOf(entity);
    // A sum that wrapped would pass a huge download off as a small one.
    if (!path || entity.FileSize < 0 || m_NeedDownloadSize + entity.FileSize > INT64_MAX) {
      throw std::invalid_argument("no file can have the name or size of " + entity.FileName);
    }
    if (DownloadFolder::TouchesARecord(*path)) continue;
    m_NeedDownloadSize += entity.FileSize;
    changed.push_back(entity);
  }
  return changed;
}

void SingleResUpdater::FailBeforeDownload() {
  RaiseUpdateError();
  OnFinish(false, false, true);
}

// Left with its old hash, a replaced file would pass for current in a release that goes back to it.
void SingleResUpdater::StrikeOutChangedFiles() const {
  std::unordered_set<std::string_view> changed{_curLoading.FileName};
  for (const UpdateFileEntity& entity : _updateResList) changed.insert(entity.FileName);
  UpdaterManifest manifest = m_LocalUpdateManifest;
  const auto isChanged = [&](const auto& entity) { return changed.contains(entity.FileName); };
  if (std::erase_if(manifest.Files.value(), isChanged) == 0) return;

  uint64_t totalSize = 0;
  for (const UpdateFileEntity& entity : *manifest.Files) totalSize += entity.FileSize;
  manifest.TotalFileSize = static_cast<int64_t>(totalSize);
  manifest.TotalFileCount = static_cast<int>(manifest.Files->size());
  platform::ReplaceFile(DownloadFolder::PathOf(kManifestName),
                        JsonHelper::Serialize(manifest, true));
}

void SingleResUpdater::RefreshLocalUpdateManifest(const UpdateFileEntity& serverEntity) {
  UpdaterManifest& manifest = m_LocalUpdateManifest;
  const auto [position, added] =
      m_LocalUpdaterManifestDict.try_emplace(serverEntity.FileName, manifest.Files->size());
  if (added) manifest.Files->emplace_back();
  UpdateFileEntity& entity = (*manifest.Files)[position->second];
  // In unsigned arithmetic, since the totals come from a file and may be anything.
  manifest.TotalFileCount =
      static_cast<int>(static_cast<unsigned>(manifest.TotalFileCount) + added);
  manifest.TotalFileSize = static_cast<int64_t>(static_cast<uint64_t>(manifest.TotalFileSize) -
                                                entity.FileSize + serverEntity.FileSize);
  entity = serverEntity;
  m_bLocalManifestModify = true;
}

bool SingleResUpdater::SaveLocalUpdateManifest() {
  m_LocalUpdateManifest.Version = m_ServerUpdateManifest->Version;
  m_LocalUpdateManifest.ResManifestType = m_ServerUpdateManifest->ResManifestType;
  try {
    platform::ReplaceFile(DownloadFolder::PathOf(kManifestName),
                          JsonHelper::Serialize(m_LocalUpdateManifest, true));
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
    return false;
  }
  QVLogger::Log("保存本地资源配置");
  return true;
}

}  // namespace ZR
