#include <system_error>

#include "client/core/json_helper.h"
#include "client/core/qv_logger.h"
#include "client/update/download_folder.h"
#include "client/update/package_updater.h"
#include "client/update/single_res_updater.h"
#include "client/update/update_manager.h"
#include "client/update/update_reports.h"
#include "platform/base/files.h"

// The phases that bring the new content, and the saving of its version.

namespace ZR {
namespace {

using EventId = DataLogMain::GameLogEventId;
using QVLib::JsonHelper;
using QVLib::QVLogger;

std::optional<PackageFileEntity> FindPackage(const std::optional<PackageUpdaterManifest>& manifest,
                                             const std::string& from, const std::string& to) {
  if (!manifest) return std::nullopt;
  if (!manifest->Files) throw platform::JsonError("it has no Files");
  for (const PackageFileEntity& entity : *manifest->Files) {
    if (entity.FromVersion == from && entity.ToVersion == to) return entity;
  }
  return std::nullopt;
}

}  // namespace

EPackageFileType UpdateManager::GetPackageFileType() const {
  if (!m_CurPackageEntity || !m_ServerPackageUpdaterManifest) return EPackageFileType::None;
  return m_CurPackageEntity->FromVersion == m_ServerPackageUpdaterManifest->BaseVersion
             ? EPackageFileType::Mini
             : EPackageFileType::Normal;
}

void UpdateManager::ProcessCompressedPackage() {
  if (m_CurrentState == EState::Prepare) {
    FetchSetting(PACKAGE_UDAPTER_MANIFEST_FILENAME, &UpdateManager::OnPackageUpdaterManifest);
    ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_START_DOWN_LIST);
  } else if (m_CurrentState == EState::PostProcess) {
    QVLogger::Log("压缩包处理完毕,接下来使用刷新一下本地资源配置");
    ReloadLocalResSetting(true);
  }
}

void UpdateManager::OnPackageUpdaterManifest(bool success, const std::string& text) {
  if (!success) {
    FailPipeline();
    return ReportUpdateFailure(EventId::GAME_CLIENT_UPDATE_ERR_DOWN_LIST);
  }
  ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_END_DOWN_LIST);
  try {
    m_ServerPackageUpdaterManifest = JsonHelper::Deserialize<PackageUpdaterManifest>(text);
    m_CurPackageEntity = HasRedirectResSetting()
                             ? m_CurDedirecctResSettingEntity
                             : FindPackage(m_ServerPackageUpdaterManifest, CurVersion(),
                                           m_ServerResSetting->ResVersion);
  } catch (const platform::JsonError& error) {
    return FailOnFile(PACKAGE_UDAPTER_MANIFEST_FILENAME, error.what());
  }

  if (!m_CurPackageEntity) {
    QVLogger::Log("不存在资源更新包,接下来使用单文件更新");
    return EnterPhase(EPhaseType::SingleRes);
  }
  QVLogger::Log((HasRedirectResSetting() ? "存在重定向资源更新包: " : "存在资源更新包: ") +
                m_CurPackageEntity->FileName);
  m_PackageUpdater = std::make_shared<PackageUpdater>(
      *m_ServerAddresses, *m_CurPackageEntity,
      std::bind_front(&UpdateManager::OnPackageUpdaterFinish, this));
  m_PackageUpdater->Start();
}

void UpdateManager::OnPackageUpdaterFinish(bool success) {
  // An unzip may outlive `Terminate`, and the handler of an error may have restarted the pipeline.
  if (m_CurrentPhase != EPhaseType::CompressedPackage) return;
  if (!success) return EndPipeline();
  m_CurrentState = EState::PostProcess;
  OnUpdateFinishSuccess();
}

void UpdateManager::ProcessSingleRes() {
  if (m_CurrentState == EState::Prepare) {
    m_CurrentState = EState::Processing;
    m_SingleResUpdater = std::make_shared<SingleResUpdater>(
        m_ServerAddresses, std::bind_front(&UpdateManager::OnSingleResUpdaterFinish, this));
    m_SingleResUpdater->LoadManifest();
  } else if (m_CurrentState == EState::PostProcess) {
    QVLogger::Log("单文件更新完毕,接下来使用刷新一下本地资源配置");
    ReloadLocalResSetting(true);
  }
}

void UpdateManager::OnSingleResUpdaterFinish(bool updateSuccess, bool hasUpdate) {
  if (!updateSuccess) return EndPipeline();
  if (hasUpdate) {
    // The updater raises its own `UPDATE_FINISH` next, which must not precede a failure to save.
    if (!SaveLocalResSetting()) return;
    m_CurrentState = EState::PostProcess;
  } else if (!ReloadLocalResSetting(false)) {
    return;
  }
  OnUpdateFinishSuccess();
}

bool UpdateManager::ReloadLocalResSetting(bool hasUpdate) {
  EndPipeline();
  if (!SaveLocalResSetting()) return false;
  if (hasUpdate) RaiseUpdateEvent(UpdateStatus::UPDATE_FINISH);
  return true;
}

bool UpdateManager::SaveLocalResSetting() {
  if (CurVersion() == m_ServerResSetting->ResVersion) return true;
  try {
    platform::ReplaceFile(DownloadFolder::PathOf(RESSETTING_FILENAME),
                          JsonHelper::Serialize(*m_ServerResSetting, true));
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
    Terminate();
    RaiseUpdateError();
    return false;
  }
  m_LocalResSetting = m_ServerResSetting;
  QVLogger::Log("保存本地资源配置");
  return true;
}

}  // namespace ZR
