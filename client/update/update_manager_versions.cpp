/*
 * Fetches the server's settings, compares them with the local ones and decides whether the
 * application or its resources are outdated. Each phase starts a fetch in `Prepare`; the callback
 * stores the parsed record and moves to `PostProcess`, where the next `Process` call compares or
 * goes on. The resource phase fetches twice, because a redirect file may replace the target
 * version before the comparison. The readers fail the pipeline themselves, so a caller that gets
 * false just returns.
 */
#include <fmt/core.h>

#include <stdexcept>
#include <system_error>

#include "client/core/json_helper.h"
#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "client/settings/game_settings.h"
#include "client/update/download_folder.h"
#include "client/update/package_updater.h"
#include "client/update/update_manager.h"
#include "client/update/update_reports.h"
#include "platform/base/files.h"

// The phases that read settings and decide whether there is anything to do.

namespace ZR {
namespace {

using EventId = DataLogMain::GameLogEventId;
using QVLib::JsonHelper;
using QVLib::QVLogger;

// Throws instead of falling back to a number, and names the whole version: for "1.x.3" the piece
// "x" fails and the message quotes "1.x.3".
int ParseVersionPiece(std::string_view piece, std::string_view version) {
  const auto number = platform::ParseInteger<int>(piece);
  if (!number) throw std::invalid_argument(fmt::format("\"{}\" is no version", version));
  return *number;
}

// The application's own version is never taken from the folder that servers write to.
std::string ReadLocalText(const std::string& fileName) {
  const std::string downloaded = DownloadFolder::PathOf(fileName);
  if (fileName != UpdateManager::APPSETTING_FILENAME && platform::FileExists(downloaded)) {
    return platform::ReadFile(downloaded);
  }
  // A missing text becomes an empty one, so callers cannot tell the two apart.
  return ResourceManager::Instance().LoadTextWWWSync(fileName).value_or("");
}

// The value counts in any letter case. Text that cannot be parsed means no review, so a broken
// file leaves the player on the normal path.
bool SaysUnderReview(const std::string& text) {
  try {
    const auto setting = JsonHelper::Deserialize<ReviewSetting>(text);
    return setting && platform::ToLower(setting->UnderReview) == "true";
  } catch (const platform::JsonError&) {
    return false;
  }
}

// Takes the first entry whose `FromVersion` is the same string; "1.2" does not match "1.2.0". A
// file that cannot be parsed is logged and treated as no redirect, because an update can go on
// without one.
std::optional<PackageFileEntity> FindRedirect(const std::string& text, const std::string& version) {
  try {
    const auto setting = JsonHelper::Deserialize<RedirectResSetting>(text);
    if (!setting) return std::nullopt;
    for (const PackageFileEntity& entity : setting->Files) {
      if (entity.FromVersion == version) return entity;
    }
  } catch (const platform::JsonError&) {
    QVLogger::Log("资源重定向解析错误");
  }
  return std::nullopt;
}

}  // namespace

// Compares the pieces as numbers from the left, so "1.10" is newer than "1.9". Just the pieces
// that both have count: "1.2" and "1.2.5" are equal. Parsing stops at the first difference, so
// "2.x" against "1.0" gives 1 without an exception.
int UpdateManager::CompareVersionNumber(std::string_view lhs, std::string_view rhs) {
  const auto left = platform::Split(lhs, '.');
  const auto right = platform::Split(rhs, '.');
  for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
    const int a = ParseVersionPiece(left[i], lhs);
    const int b = ParseVersionPiece(right[i], rhs);
    if (a != b) return a > b ? 1 : -1;
  }
  return 0;
}

// True means that the text was parsed, not that `record` holds a value; callers that need one must
// check. On false the pipeline has already failed.
template <class Record>
bool UpdateManager::ReadServerSetting(const char* fileName, bool success, const std::string& text,
                                      std::optional<Record>& record) {
  if (!success) {
    FailPipeline();
    ReportUpdateFailure(EventId::GAME_CLIENT_UPDATE_GETREQUEST_DATA_FAILED);
    return false;
  }
  if (text.empty()) ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_GETREQUEST_DATA_ERR);
  try {
    record = JsonHelper::Deserialize<Record>(text);
    return true;
  } catch (const platform::JsonError& error) {
    FailOnFile(fileName, error.what());
    return false;
  }
}

// Unlike `ReadServerSetting`, true guarantees that `record` holds a value. An exception's text
// replaces the default reason in the failure.
template <class Record>
bool UpdateManager::ReadLocalSetting(const char* fileName, std::optional<Record>& record) {
  std::string reason = "it is missing or empty";
  try {
    record = JsonHelper::Deserialize<Record>(ReadLocalText(fileName));
    if (record) return true;
  } catch (const std::runtime_error& error) {
    reason = error.what();
  }
  FailOnFile(std::string("the local ") + fileName, reason);
  return false;
}

void UpdateManager::ProcessCheckReviewServer() {
  if (m_CurrentState == EState::Prepare) {
    // The local settings come before the fetch, because the application's version is part of the
    // server file's name.
    if (!ReadLocalSetting(APPSETTING_FILENAME, m_LocalAppSetting)) return;
    FetchSetting(fmt::format(PREVIEW_SERVER_FILENAME, AppVersion()),
                 &UpdateManager::OnReviewSetting);
  } else if (m_CurrentState == EState::PostProcess) {
    EnterPhase(EPhaseType::ConnectResServer);
  }
}

void UpdateManager::OnReviewSetting(bool success, const std::string& text) {
  // Moves on whether or not the fetch succeeded: a missing review file is no error and counts as
  // not under review.
  m_CurrentState = EState::PostProcess;
  const bool underReview = success && SaysUnderReview(text);
  GameSettings::GetInstance().UpdateReviewState(underReview);
  QVLogger::LogEditor(underReview ? "进入审核服" : "进入玩家服", platform::kWhite);
}

void UpdateManager::ProcessUpdaterManifest() {
  if (m_CurrentState == EState::Prepare) {
    FetchSetting(UPDATER_MANIFEST_FILE_NAME, &UpdateManager::OnServerUpdaterManifest);
  } else if (m_CurrentState == EState::PostProcess) {
    EnterPhase(EPhaseType::AppVersion);
  }
}

void UpdateManager::OnServerUpdaterManifest(bool success, const std::string& text) {
  std::optional<UpdaterManifest> local;
  // The local manifest is read only after the server's was accepted, so one failure at most is
  // raised. It goes into a local variable first, and the member changes only when both are
  // readable.
  if (ReadServerSetting(UPDATER_MANIFEST_FILE_NAME, success, text, m_ServerUpdaterManifest) &&
      ReadLocalSetting(UPDATER_MANIFEST_FILE_NAME, local)) {
    SetLocalUpdaterManifest(std::move(local));
    m_CurrentState = EState::PostProcess;
  }
}

// Sets the flag and the manifest together so that they agree; no manifest clears the flag. The
// flag is worked out first, since the move empties the argument.
void UpdateManager::SetLocalUpdaterManifest(std::optional<UpdaterManifest> manifest) {
  DataLogMain::IsMiniPackage =
      manifest && manifest->ResManifestType == EResManifestType::FirstPackage;
  m_LocalUpdaterManifest = std::move(manifest);
}

void UpdateManager::ProcessAppVersion() {
  if (m_CurrentState == EState::Prepare) {
    DownloadFolder::Create();
    FetchSetting(APPSETTING_FILENAME, &UpdateManager::OnServerAppSetting);
  } else if (m_CurrentState == EState::PostProcess) {
    CheckAppVersion();
  }
}

void UpdateManager::OnServerAppSetting(bool success, const std::string& text) {
  if (ReadServerSetting(APPSETTING_FILENAME, success, text, m_ServerAppSetting) &&
      ReadLocalSetting(APPSETTING_FILENAME, m_LocalAppSetting)) {
    m_CurrentState = EState::PostProcess;
  }
}

void UpdateManager::CheckAppVersion() {
  try {
    if (m_ServerAppSetting) {
      const std::string& newest = m_ServerAppSetting->AppVersion;
      // An empty version on either side lets the pipeline go on, as does a local version that is
      // equal or newer. Local "1.4.0" against server "1.4.0" passes; "1.3.9" is older and ends in
      // the request for a new application.
      if (AppVersion().empty() || newest.empty() ||
          CompareVersionNumber(AppVersion(), newest) >= 0) {
        return EnterPhase(EPhaseType::ResVersion);
      }
    }
  } catch (const std::invalid_argument& error) {
    return FailOnFile(APPSETTING_FILENAME, error.what());
  }
  QVLogger::Log("需要更新客户端");
  // Ended before the event is raised, because the handler may start the pipeline again and that
  // new run must not be ended here.
  EndPipeline();
  RaiseUpdateEvent(UpdateStatus::PROGRAM_VERSION_UNMATCH);
}

void UpdateManager::ProcessResVersion() {
  if (m_CurrentState == EState::Prepare) {
    FetchSetting(RESSETTING_FILENAME, &UpdateManager::OnServerResSetting);
  } else if (m_CurrentState == EState::PostProcess) {
    // Forgets the redirect of an earlier run, which would otherwise stay in force if this fetch
    // fails.
    m_CurDedirecctResSettingEntity.reset();
    FetchSetting(REDIRECT_RESSETTING_FILENAME, &UpdateManager::OnRedirectResSetting);
  }
}

void UpdateManager::OnServerResSetting(bool success, const std::string& text) {
  if (!ReadServerSetting(RESSETTING_FILENAME, success, text, m_ServerResSetting)) return;
  const bool readable = ReadLocalSetting(RESSETTING_FILENAME, m_LocalResSetting);
  if (readable) {
    // The step is taken before the handler runs, which may end the pipeline or start it again.
    const unsigned run = m_Run;
    // Without a server record the state stays, since the redirect step writes into that record.
    if (m_ServerResSetting) m_CurrentState = EState::PostProcess;
    m_EventArgs.Msg = CurVersion();
    RaiseUpdateEvent(UpdateStatus::GET_CUR_VERSION);
    // A changed run number or phase shows that the handler ended or restarted the pipeline; this
    // callback must then leave it alone.
    if (run != m_Run || m_CurrentPhase != EPhaseType::ResVersion) return;
  }
  ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_GETREQUEST_DATA_END);
  // Without the server's version there is nothing to compare; the local one has been shown.
  if (readable && !m_ServerResSetting) FailOnFile(RESSETTING_FILENAME, "it is empty");
}

// With local version "1.0", server version "1.5" and a redirect from "1.0" to "1.2", the target
// becomes "1.2". A failed fetch is no error and keeps the server's version.
void UpdateManager::OnRedirectResSetting(bool success, const std::string& text) {
  if (success) m_CurDedirecctResSettingEntity = FindRedirect(text, CurVersion());
  if (HasRedirectResSetting()) {
    m_ServerResSetting->ResVersion = m_CurDedirecctResSettingEntity->ToVersion;
  }
  CheckResVersion();
}

// Needs `m_ServerResSetting` to hold a value. Only an older local version leads to a download; a
// server that went back to a lower version counts as no update.
void UpdateManager::CheckResVersion() {
  const std::string& target = m_ServerResSetting->ResVersion;
  QVLogger::Log(fmt::format("ResVersion:local={0},server={1}", CurVersion(), target));
  try {
    if (CompareVersionNumber(CurVersion(), target) < 0) {
      // Saved as the local version, a bad piece that did not count here would fail every later
      // start.
      for (const auto piece : platform::Split(target, '.')) ParseVersionPiece(piece, target);
      return EnterPhase(EPhaseType::CompressedPackage);
    }
  } catch (const std::invalid_argument& error) {
    // The target may come from either file, so the failure names the one that supplied it.
    return FailOnFile(HasRedirectResSetting() ? REDIRECT_RESSETTING_FILENAME : RESSETTING_FILENAME,
                      error.what());
  }
  QVLogger::Log("NO_SOURCE_UPDATE");
  // No package leads on from here, so what is left of one, after a release taken back, is not
  // needed any more.
  PackageUpdater::RemoveSupersededPackage(nullptr);
  EndPipeline();
  RaiseUpdateEvent(UpdateStatus::NO_UPDATE);
  OnUpdateFinishSuccess();
  ReportUpdateStep(EventId::NO_UPDATE);
}

}  // namespace ZR
