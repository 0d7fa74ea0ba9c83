#include "client/update/package_updater.h"

#include <fmt/core.h>

#include <system_error>
#include <utility>

#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "client/update/download_folder.h"
#include "client/update/update_manager.h"
#include "client/update/update_reports.h"

namespace ZR {

using QVLib::QVLogger;

PackageUpdater::PackageUpdater(const QVLib::ServerAddressGroup& serverAddresses,
                               PackageFileEntity packageFileEntity, FinishCallback onFinishCallback)
    : m_CurPackageFileEntity(std::move(packageFileEntity)),
      m_OnFinishCallback(std::move(onFinishCallback)),
      m_ServerAddresses(serverAddresses) {}

void PackageUpdater::Start() {
  RunStep(EventId::GAME_CLIENT_UPDATE_ERR_DOWN, [this] { OnPrepareFrame(); });
}

void PackageUpdater::OnPrepareFrame() {
  const std::string& name = m_CurPackageFileEntity.FileName;
  const auto path = platform::ContainedPath(ResourceManager::DownloadPath(), name);
  if (!path || DownloadFolder::TouchesARecord(*path) || platform::CouldBeAPart(name) ||
      m_CurPackageFileEntity.FileSize < 0) {
    LogUnusableFile(name, "no package can have this name or size");
    return Fail(EventId::GAME_CLIENT_UPDATE_ERR_DOWN);
  }
  m_PackagePath = *path;
  m_bRecorded = RemoveSupersededPackage(&m_CurPackageFileEntity);

  const bool resume = ShouldResumeProcess();
  if (resume && IsResumePackageComplete()) {
    QVLogger::Log("存在完整的缓存压缩包,开始解压:" + name);
    RaiseUpdateEvent(UpdateStatus::CONTINUE_UNZIP);
    if (m_bActivate) PrepareProcessUnzip(ETempOrigin::EarlierStart);
  } else if (resume) {
    QVLogger::Log("断点续传，请求下载资源包: " + name);
    Announce(PackageSize() - m_TempFilePosition);
  } else if (ShouldDownloadPackageRes()) {
    QVLogger::Log("请求下载资源包: " + name);
    Announce(PackageSize());
  } else {
    ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_BEGIN_UNZIP);
    QVLogger::Log("存在未解压的压缩包,开始解压:" + name);
    RaiseUpdateEvent(UpdateStatus::CONTINUE_UNZIP);
    if (m_bActivate) HandleUnzipExpensionRes();
  }
}

bool PackageUpdater::ShouldResumeProcess() {
  const std::optional<uint64_t> size = platform::FileSize(TempPath());
  m_TempFilePosition = size.value_or(0);
  return size.has_value();
}

bool PackageUpdater::ShouldDownloadPackageRes() {
  if (!ShouldUnzipExpensionRes()) return true;
  if (GenerateMD5(m_PackagePath) == m_CurPackageFileEntity.MD5) return false;
  QVLogger::Log("资源包不匹配，删除旧资源包，并重新下载");
  platform::RemoveFile(m_PackagePath);
  return true;
}

void PackageUpdater::Announce(uint64_t size) {
  EventArgs().TotalSize = size;
  EventArgs().Msg = m_CurPackageFileEntity.ToVersion;
  RaiseUpdateEvent(UpdateStatus::HAVE_UPDATE);
  m_bAwaitsGoAhead = m_bActivate;
  QVLogger::Log("Have Update,to be confirmed");
}

void PackageUpdater::StartUpdating() {
  if (!std::exchange(m_bAwaitsGoAhead, false)) return;
  StartDownloadPackageRes();
  if (IsMiniPackage()) DataLogMain::OnDownloadFirstPackStart();
}

void PackageUpdater::Terminate() {
  m_bActivate = false;
  OnFinishHandlePackageRes(true, false);
}

void PackageUpdater::Abandon() {
  m_bAbandoned = true;
  Terminate();
}

void PackageUpdater::OnFinishHandlePackageRes(bool bSuccess, bool callback) {
  const auto self = shared_from_this();
  m_bAwaitsGoAhead = false;
  CloseExpensionResStream();
  if (!bSuccess) RaiseUpdateError();
  if (!callback) return;
  if (const auto finish = std::exchange(m_OnFinishCallback, nullptr)) finish(bSuccess);
}

void PackageUpdater::RunStep(EventId failureId, const std::function<void()>& step) {
  const auto self = shared_from_this();
  try {
    step();
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
    Fail(failureId);
  }
}

void PackageUpdater::Fail(EventId failureId) {
  OnFinishHandlePackageRes(false, true);
  ReportUpdateFailure(failureId);
}

UpdatingEventArgs& PackageUpdater::EventArgs() { return UpdateManager::Instance().EventArgs(); }

void PackageUpdater::InvokeEvent(const UpdatingEventArgs&) {
  UpdateManager::Instance().InvokeEvent(0);
}

bool PackageUpdater::IsMiniPackage() {
  return UpdateManager::Instance().GetPackageFileType() == EPackageFileType::Mini;
}

}  // namespace ZR
