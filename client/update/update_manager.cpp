#include "client/update/update_manager.h"

#include <utility>

#include "client/core/qv_logger.h"
#include "client/settings/game_settings.h"
#include "client/update/download_folder.h"
#include "client/update/package_updater.h"
#include "client/update/simple_downloader.h"
#include "client/update/single_res_updater.h"
#include "client/update/update_reports.h"
#include "platform/device/console.h"

namespace ZR {

using EventId = DataLogMain::GameLogEventId;
using QVLib::QVLogger;

void UpdateManager::Initialize() {
  Terminate();
  ++m_Run;
  // The unzip of an earlier run would delete the package under this one.
  if (const auto updater = std::exchange(m_PackageUpdater, nullptr)) updater->Abandon();
  m_ServerPrimaryUrl.clear();
  m_ServerResVersion.clear();
  m_CurPackageEntity.reset();

  m_strServerUrl = GameSettings::GetInstance().URL_Resource;
  m_ServerAddresses = std::make_shared<QVLib::ServerAddressGroup>();
  m_ServerAddresses->Add({m_strServerUrl, "", 0});
  QVLogger::Log(m_strServerUrl);

  EnterPhase(EPhaseType::ConnectResServer);
  OnCheckUpdate();
  DownloadFolder::Create();
}

void UpdateManager::OnUpdate() {
  switch (m_CurrentPhase) {
    case EPhaseType::None:
      return;
    case EPhaseType::CheckPreviewServer:
      return ProcessCheckReviewServer();
    case EPhaseType::ConnectResServer:
      ProcessConnectResServer();
      return UpdateResourceServer();
    case EPhaseType::UpdaterManifest:
      return ProcessUpdaterManifest();
    case EPhaseType::AppVersion:
      return ProcessAppVersion();
    case EPhaseType::ResVersion:
      return ProcessResVersion();
    case EPhaseType::CompressedPackage:
      return ProcessCompressedPackage();
    case EPhaseType::SingleRes:
      return ProcessSingleRes();
  }
}

void UpdateManager::StartUpdating() {
  if (m_CurrentPhase == EPhaseType::SingleRes && m_SingleResUpdater) {
    m_SingleResUpdater->StartDownloadUpdateRes();
  } else if (m_CurrentPhase == EPhaseType::CompressedPackage && m_PackageUpdater) {
    m_PackageUpdater->StartUpdating();
  }
}

void UpdateManager::Terminate() {
  EndPipeline();
  if (m_PackageUpdater) m_PackageUpdater->Terminate();
  if (const auto updater = std::exchange(m_SingleResUpdater, nullptr)) updater->Terminate();
}

void UpdateManager::InvokeEvent(const UpdatingEventArgs& args, int errorCode) {
  m_EventArgs.ErrorCode = errorCode;
  UpdateEvents.ForEach([&](const auto& handler) { platform::RunGuarded([&] { handler(args); }); });
}

std::string UpdateManager::AppVersion() const {
  return m_LocalAppSetting ? m_LocalAppSetting->AppVersion : "";
}

std::string UpdateManager::CurVersion() const {
  return m_LocalResSetting ? m_LocalResSetting->ResVersion : "";
}

void UpdateManager::OnCheckUpdate() {
  QVLogger::Log("开始检查更新");
  DataLogMain::OnCheckUpdate();
  ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_CONNECT_ADDRESS);
}

void UpdateManager::OnUpdateFinishSuccess() {
  DataLogMain::OnUpdateFinish();
  ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_CHECK_END);
  QVLogger::Log("检查更新 更新结束");
}

void UpdateManager::EnterPhase(EPhaseType phase) {
  m_CurrentPhase = phase;
  m_CurrentState = EState::Prepare;
}

void UpdateManager::EndPipeline() {
  m_CurrentPhase = EPhaseType::None;
  m_CurrentState = EState::Finish;
  for (const auto& downloader : std::exchange(m_DownloaderCache, {})) downloader->Close();
  CloseResourceServer();
}

void UpdateManager::FailPipeline(int errorCode) {
  EndPipeline();
  RaiseUpdateError(kUpdateFailedText, errorCode);
}

void UpdateManager::FailOnFile(std::string_view fileName, std::string_view reason) {
  LogUnusableFile(fileName, reason);
  FailPipeline();
}

void UpdateManager::FetchSetting(const std::string& fileName, FetchHandler handler) {
  m_CurrentState = EState::Processing;
  m_DownloaderCache.emplace_back(std::make_shared<SimpleDownloader>())
      ->StartDownload(*m_ServerAddresses, QVLib::EServerAddressUrlType::Configs, fileName,
                      [this, handler](bool success, const platform::Bytes& data) {
                        (this->*handler)(success, data);
                      });
}

}  // namespace ZR
