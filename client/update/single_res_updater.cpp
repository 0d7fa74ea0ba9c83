#include "client/update/single_res_updater.h"

#include <fmt/core.h>

#include <system_error>
#include <utility>

#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "client/update/download_folder.h"
#include "client/update/update_manager.h"
#include "client/update/update_reports.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"

namespace ZR {

using QVLib::QVLogger;
using QVLib::RetryRule;

namespace {

constexpr size_t kFragmentSize = 128 * 1024;

}  // namespace

SingleResUpdater::SingleResUpdater(std::shared_ptr<QVLib::ServerAddressGroup> serverAddresses,
                                   FinishCallback onFinishCallback)
    : m_ServerAddresses(std::move(serverAddresses)),
      m_OnFinishCallback(std::move(onFinishCallback)) {}

void SingleResUpdater::StartDownloadUpdateRes() {
  if (std::exchange(m_bAwaitsGoAhead, false)) LoadNextRes();
}

void SingleResUpdater::Terminate() {
  m_bCloseDownload = true;
  OnFinish(false, false, false);
}

bool SingleResUpdater::OnFinish(bool updateSuccess, bool hasUpdate, bool bCallback) {
  m_bAwaitsGoAhead = false;
  m_CurDownloadRequest = {};
  m_CurFile.reset();
  if (std::exchange(m_bLocalManifestModify, false) && !SaveLocalUpdateManifest()) {
    updateSuccess = false;
  }
  const auto finish = std::exchange(m_OnFinishCallback, nullptr);
  if (bCallback && finish) finish(updateSuccess, hasUpdate);
  return updateSuccess;
}

UpdatingEventArgs& SingleResUpdater::EventArgs() { return UpdateManager::Instance().EventArgs(); }

void SingleResUpdater::InvokeEvent(const UpdatingEventArgs&, int) {
  UpdateManager::Instance().InvokeEvent(0);
}

std::string SingleResUpdater::CurrentConfigUrl() const {
  return m_ServerAddresses->GetServerUrl(QVLib::EServerAddressUrlType::Configs);
}

std::string SingleResUpdater::CurrentBundlesUrl() const {
  return m_ServerAddresses->GetServerUrl(QVLib::EServerAddressUrlType::Bundles);
}

std::string SingleResUpdater::CurrentBaseUrl() const {
  return _curLoading.FileType == EUpdateFileType::Config ? CurrentConfigUrl() : CurrentBundlesUrl();
}

std::optional<std::string> SingleResUpdater::TargetOf(const UpdateFileEntity& entity) {
  return platform::ContainedPath(entity.FileType == EUpdateFileType::Config
                                     ? ResourceManager::DownloadPath()
                                     : ResourceManager::DownloadBundlesPath(),
                                 entity.FileName);
}

bool SingleResUpdater::NamesAPart(const UpdateFileEntity& entity) {
  const auto path = TargetOf(entity);
  return !(path && DownloadFolder::TouchesARecord(*path)) &&
         platform::CouldBeAPart(entity.FileName);
}

bool SingleResUpdater::BringsFile(const platform::HttpResponse* response, uint64_t bodySize) {
  return response && response->IsSuccess() && (response->status == 200 || bodySize > 0);
}

void SingleResUpdater::OnFetchSuccess() {
  m_Retry.OnSuccess(*m_ServerAddresses);
  ResetServerUrlConter();
}

void SingleResUpdater::LoadNextRes() {
  if (_updateResList.empty()) return FinishDownloads(true);
  _curLoading = std::move(_updateResList.front());
  _updateResList.pop_front();
  DownloadUpdateRes();
}

void SingleResUpdater::DownloadUpdateRes() {
  if (m_bCloseDownload) {
    return QVLogger::Log("已经关闭下载更新模块，但是还在请求下载，这里忽略下载请求: " +
                         _curLoading.FileName);
  }
  const std::string hash = _curLoading.FileHash.value_or("");
  const bool byName = _curLoading.FileType == EUpdateFileType::Config || hash.empty();
  auto options =
      RetryRule::TryOptions(QVLib::JoinUrl(CurrentBaseUrl(), byName ? _curLoading.FileName : hash));
  options.fragment_size = kFragmentSize;
  m_CurFile.reset();
  m_CurFileDigest = platform::Md5();
  m_nCurFileSize = 0;
  m_CurDownloadRequest = platform::HttpRequest::Send(
      std::move(options), {.on_fragment = Bind(&SingleResUpdater::OnDownloadFragment),
                           .on_progress = Bind(&SingleResUpdater::OnDownloadProgress),
                           .on_complete = Bind(&SingleResUpdater::OnDownloadFinish)});
}

void SingleResUpdater::OpenCurFile() {
  const std::string path = TargetOf(_curLoading).value();
  platform::CreateFolders(std::string(platform::ParentFolder(path)));
  m_CurFile.emplace(path);
}

// Streamed to storage, so that no size that a manifest claims can exhaust the memory.
void SingleResUpdater::OnDownloadFragment(const platform::HttpResponse&,
                                          platform::ByteView fragment) {
  m_nCurFileSize += fragment.size();
  if (m_nCurFileSize >
      std::max<uint64_t>(platform::HttpOptions::kDefaultBodyLimit, _curLoading.FileSize)) {
    return RetryDownload("the body is longer than its manifest allows", RetryRule::Blame::File);
  }
  try {
    if (!m_CurFile) OpenCurFile();
    m_CurFile->Write(fragment);
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
    return FinishDownloads(false);
  }
  m_CurFileDigest.Add(fragment);
}

void SingleResUpdater::OnDownloadProgress(uint64_t downloaded, uint64_t) {
  EventArgs().NowSize = m_nAlreadyDownloadSize + downloaded;
  RaiseUpdateEvent(UpdateStatus::UPDATING);
}

void SingleResUpdater::OnDownloadFinish(platform::HttpResponse* response) {
  if (!BringsFile(response, m_nCurFileSize)) {
    return RetryDownload(RetryRule::Reason(response), RetryRule::BlameOf(response));
  }
  if (m_CurFileDigest.Contradicts(_curLoading.MD5)) {
    return RetryDownload(RetryRule::WRONG_MD5_REASON, RetryRule::Blame::File);
  }
  OnFetchSuccess();
  m_nAlreadyDownloadSize += _curLoading.FileSize;
  QVLogger::Log("download res " + _curLoading.FileName + " finished");
  try {
    if (!m_bLocalManifestModify) StrikeOutChangedFiles();
    // An empty body brought no fragment.
    if (!m_CurFile) OpenCurFile();
    m_CurFile->Commit();
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
    return FinishDownloads(false);
  }
  m_CurFile.reset();
  RefreshLocalUpdateManifest(_curLoading);
  LoadNextRes();
}

void SingleResUpdater::RetryDownload(const std::string& reason, RetryRule::Blame blame) {
  const std::string& name = _curLoading.FileName;
  QVLogger::LogError(
      fmt::format("download newest res data fail : tring again: {0}. file:{1}", reason, name));
  switch (m_Retry.OnFailure(*m_ServerAddresses, blame).next) {
    case RetryRule::Next::SameMirror:
      QVLogger::LogError(fmt::format("tring again:file:{0}/{1}", CurrentBaseUrl(), name));
      return DownloadUpdateRes();
    case RetryRule::Next::BackupMirror:
      QVLogger::LogError(
          fmt::format("use backup url tring again:file:{0}/{1}", CurrentBaseUrl(), name));
      return DownloadUpdateRes();
    case RetryRule::Next::GiveUp:
      return FinishDownloads(false);
  }
}

void SingleResUpdater::FinishDownloads(bool success) {
  success = OnFinish(success, true, true);
  if (m_bCloseDownload) return;
  success ? RaiseUpdateEvent(UpdateStatus::UPDATE_FINISH) : RaiseUpdateError();
}

}  // namespace ZR
