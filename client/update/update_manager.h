#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/qv_singleton.h"
#include "client/download/server_address_group.h"
#include "client/network/network_system.h"
#include "client/update/update_files.h"
#include "client/update/updating_event_args.h"
#include "platform/base/event.h"

namespace ZR {

class PackageUpdater;
class SimpleDownloader;
class SingleResUpdater;

/// Brings the content up to date: asks the login server where it lives, compares versions, and
/// fetches one package or the changed files. It promises that
///
///  1. the local "ResSetting.json" names a version only once all its files are on storage;
///  2. wherever the process dies, every file under its real name is whole, and the next start
///     finishes the update;
///  3. whatever a server sends, nothing is written outside the download folder, and the pipeline
///     ends with `NO_UPDATE`, `UPDATE_FINISH`, `PROGRAM_VERSION_UNMATCH` or `ERROR_OCCUR`.
///
/// Main thread only, but any thread may subscribe to the events and unsubscribe.
class UpdateManager : public QVLib::QVSingleton<UpdateManager> {
 public:
  enum class EPhaseType {
    None,
    CheckPreviewServer,
    ConnectResServer,
    UpdaterManifest,
    AppVersion,
    ResVersion,
    CompressedPackage,
    SingleRes,
  };

  /// `Prepare` starts a phase's work, `Processing` waits for its callback and `PostProcess` decides
  /// what follows. Only the handshake goes on to `Finish`.
  enum class EState { None, Begin, Prepare, Processing, PostProcess, Finish };

  enum class EConnectStatus { BeginConnect, Connecting, Connected, Disconnected };

  static constexpr const char* APPSETTING_FILENAME = "AppSetting.json";
  static constexpr const char* RESSETTING_FILENAME = "ResSetting.json";
  static constexpr const char* REDIRECT_RESSETTING_FILENAME = "Redirect_ResSetting.json";
  static constexpr const char* PACKAGE_UDAPTER_MANIFEST_FILENAME = "PackageUpdaterManifest.json";
  static constexpr const char* UPDATER_MANIFEST_FILE_NAME = "UpdaterManifest.json";
  static constexpr const char* PREVIEW_SERVER_FILENAME = "Redirect_{0}.json";

  /// Starts the pipeline, after ending an earlier run. The first `OnUpdate` opens the connection.
  void Initialize();

  /// Once a frame: one step of the current phase.
  void OnUpdate();

  /// The go-ahead after `HAVE_UPDATE`. At any other time it does nothing.
  void StartUpdating();

  /// Ends the pipeline without an event. What has been downloaded stays for the next start.
  void Terminate();

  /// A handler may call anything here. Its exception is an error line; the other handlers still
  /// run, and the pipeline goes on.
  platform::Event<const UpdatingEventArgs&> UpdateEvents;

  UpdatingEventArgs& EventArgs() { return m_EventArgs; }
  void InvokeEvent(int errorCode) { InvokeEvent(m_EventArgs, errorCode); }
  void InvokeEvent(const UpdatingEventArgs& args, int errorCode);

  /// The installed versions; empty until the pipeline has read them.
  std::string AppVersion() const;
  std::string CurVersion() const;

  /// The mirrors, which the game logic hands to the on-demand downloader.
  const QVLib::ServerAddressGroup& ServerAddresses() const { return *m_ServerAddresses; }

  /// From the handshake's reply.
  const std::string& ServerPrimaryUrl() const { return m_ServerPrimaryUrl; }
  const std::string& ServerResVersion() const { return m_ServerResVersion; }

  /// Null outside the handshake.
  QVLib::Network::NetworkSystem* ResourceServerNetwork() const {
    return m_ResourceServerNetwork.get();
  }

  /// Only silences one console line; nothing waits.
  bool WaitSDKCallbackBeforeConnectServer() const { return m_bWaitSDKCallback; }
  void SetWaitSDKCallbackBeforeConnectServer(bool wait) { m_bWaitSDKCallback = wait; }

  const std::optional<PackageFileEntity>& CurPackageEntity() const { return m_CurPackageEntity; }
  void SetCurPackageEntity(std::optional<PackageFileEntity> entity) {
    m_CurPackageEntity = std::move(entity);
  }
  EPackageFileType GetPackageFileType() const;
  bool HasRedirectResSetting() const { return m_CurDedirecctResSettingEntity.has_value(); }

  const std::optional<UpdaterManifest>& LocalUpdaterManifest() const {
    return m_LocalUpdaterManifest;
  }
  void SetLocalUpdaterManifest(std::optional<UpdaterManifest> manifest);

  /// 1 when `lhs` is newer, -1 when `rhs` is, else 0. Only as many pieces count as the shorter has,
  /// so 1.2 equals 1.2.5. Throws `std::invalid_argument` when one of those is no number.
  static int CompareVersionNumber(std::string_view lhs, std::string_view rhs);

  // The steps of the machine.

  void OnCheckUpdate();
  void OnUpdateFinishSuccess();
  void ProcessCheckReviewServer();
  void ProcessConnectResServer();
  void ConnectToResourceServer();
  void UpdateResourceServer();
  void CloseResourceServer();

  /// Adds the mirrors for a reply's texts: the primary root, then the resource version.
  void RefreshServerUrl(const std::vector<std::string>& msgs);

 private:
  // Tests enter the two phases that nothing leads to, `CheckPreviewServer` and `UpdaterManifest`,
  // and hand over without an update screen; the fuzzers do without a login server.
  friend class UpdateManagerTestPeer;
  // The update screen hands over to the game once the pipeline has ended; nothing else may.
  friend class UIUpdatePopup;

  /// Loads the game's code modules in their listed order, then makes the object "Entry". A module
  /// that is refused is an error line, and the rest goes on.
  void LoadHotUpdateProject();

  using FetchHandler = void (UpdateManager::*)(bool success, const std::string& text);

  void EnterPhase(EPhaseType phase);
  void EndPipeline();
  void FailPipeline(int errorCode = 0);
  void FailOnFile(std::string_view fileName, std::string_view reason);
  void FetchSetting(const std::string& fileName, FetchHandler handler);

  void SendResourceRequest();
  void OnResourceServerMessage(int32_t msgId, const platform::Bytes& msgData);

  // Each of these ends the pipeline when it answers false.
  template <class Record>
  bool ReadServerSetting(const char* fileName, bool success, const std::string& text,
                         std::optional<Record>& record);
  template <class Record>
  bool ReadLocalSetting(const char* fileName, std::optional<Record>& record);
  bool SaveLocalResSetting();

  void OnReviewSetting(bool success, const std::string& text);
  void ProcessUpdaterManifest();
  void OnServerUpdaterManifest(bool success, const std::string& text);

  void ProcessAppVersion();
  void OnServerAppSetting(bool success, const std::string& text);
  void CheckAppVersion();

  void ProcessResVersion();
  void OnServerResSetting(bool success, const std::string& text);
  void OnRedirectResSetting(bool success, const std::string& text);
  void CheckResVersion();

  void ProcessCompressedPackage();
  void OnPackageUpdaterManifest(bool success, const std::string& text);
  void OnPackageUpdaterFinish(bool success);

  void ProcessSingleRes();
  void OnSingleResUpdaterFinish(bool updateSuccess, bool hasUpdate);

  /// Ends the pipeline with the server's version as the local one.
  bool ReloadLocalResSetting(bool hasUpdate);

  // Counts the starts, so that a step can tell whether a handler it called started again.
  unsigned m_Run = 0;
  EPhaseType m_CurrentPhase = EPhaseType::None;
  EState m_CurrentState = EState::None;
  UpdatingEventArgs m_EventArgs;

  std::string m_strServerUrl;
  std::shared_ptr<QVLib::ServerAddressGroup> m_ServerAddresses =
      std::make_shared<QVLib::ServerAddressGroup>();
  std::vector<std::shared_ptr<SimpleDownloader>> m_DownloaderCache;
  // Kept beyond `Terminate`, since its unzip may go on and a restart must be able to stop that.
  std::shared_ptr<PackageUpdater> m_PackageUpdater;
  std::shared_ptr<SingleResUpdater> m_SingleResUpdater;

  std::shared_ptr<QVLib::Network::NetworkSystem> m_ResourceServerNetwork;
  EConnectStatus m_ConnectStatus = EConnectStatus::BeginConnect;
  float m_ReplyDeadline = 0;
  std::string m_ServerPrimaryUrl;
  std::string m_ServerResVersion;
  bool m_bWaitSDKCallback = false;

  std::optional<AppSetting> m_LocalAppSetting;
  std::optional<AppSetting> m_ServerAppSetting;
  std::optional<ResSetting> m_LocalResSetting;
  std::optional<ResSetting> m_ServerResSetting;
  std::optional<PackageUpdaterManifest> m_ServerPackageUpdaterManifest;
  std::optional<PackageFileEntity> m_CurPackageEntity;
  std::optional<PackageFileEntity> m_CurDedirecctResSettingEntity;
  std::optional<UpdaterManifest> m_LocalUpdaterManifest;
  std::optional<UpdaterManifest> m_ServerUpdaterManifest;
};

}  // namespace ZR
