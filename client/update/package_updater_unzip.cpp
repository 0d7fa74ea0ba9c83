#include <fmt/core.h>

#include <system_error>

#include "client/core/json_helper.h"
#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "client/update/download_folder.h"
#include "client/update/package_updater.h"
#include "client/update/single_res_updater.h"
#include "client/update/update_manager.h"
#include "client/update/update_reports.h"
#include "platform/base/format.h"
#include "platform/base/text.h"

namespace ZR {
namespace {

using platform::ZipEntry;
using QVLib::QVLogger;

/// Empty for an entry that leads outside, which the extraction refuses.
std::string TargetOf(const ZipEntry& entry) {
  return platform::ContainedPath(ResourceManager::DownloadPath(), entry.name).value_or("");
}

bool IsManifest(const ZipEntry& entry) {
  return !entry.IsFolder() &&
         TargetOf(entry) == DownloadFolder::PathOf(UpdateManager::UPDATER_MANIFEST_FILE_NAME);
}

class OnlyTheManifest final : public IUnzipCallback {
  bool OnPreUnzip(const ZipEntry& entry) override { return IsManifest(entry); }
  void OnPostUnzip(const ZipEntry&) override {}
  void OnFinishedUnzip(bool) override {}
  void OnProgressUnzip(const ZipEntry&, int) override {}
};

/// The files that the package's manifest lists; none when it cannot be read, since a later update
/// then believes none of them either. One beyond the size of any settings file is not read.
std::vector<UpdateFileEntity> ListedFiles(platform::ZipReader& package, uint64_t index) {
  if (package.Entry(index).size > kMaxSettingsFileSize) return {};
  try {
    const auto manifest = QVLib::JsonHelper::Deserialize<UpdaterManifest>(package.ReadEntry(index));
    if (manifest && manifest->Files) return *manifest->Files;
  } catch (const platform::JsonError&) {
    // As an unreadable manifest from the server would be.
  }
  return {};
}

}  // namespace

// Before anything is written, so that no file that is here already is lost to an entry's part.
std::optional<std::string> PackageUpdater::NameLikeAPart() const {
  platform::ZipReader package(m_PackagePath);
  for (uint64_t index = 0; index < package.EntryCount(); ++index) {
    const ZipEntry entry = package.Entry(index);
    if (IsManifest(entry)) {
      for (const UpdateFileEntity& file : ListedFiles(package, index)) {
        if (SingleResUpdater::NamesAPart(file)) return file.FileName;
      }
    }
    const std::string target = TargetOf(entry);
    // Neither is ever written from the package as it stands.
    if (target.empty() || DownloadFolder::TouchesARecord(target)) continue;
    if (platform::CouldBeAPart(entry.name)) return entry.name;
  }
  return std::nullopt;
}

std::string PackageUpdater::GenerateMD5(const std::string& strFilePath) {
  if (!platform::FileExists(strFilePath)) return "";
  return platform::ToUpper(platform::Md5::OfFile(strFilePath));
}

void PackageUpdater::PrepareProcessUnzip(ETempOrigin origin) {
  ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5);
  if (!ValidateDownloadExpensionRes()) {
    if (FetchWholeOnceMore(origin == ETempOrigin::JoinedAnswers, "not the package")) return;
    RemoveTempPackageRes();
    QVLogger::Log("压缩包不匹配,弹出提示框 并结束.");
    return Fail(EventId::GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_FAILED);
  }
  // Only a package that is whole and right is served: until then its tries count on.
  if (origin != ETempOrigin::EarlierStart) m_Retry.OnSuccess(m_ServerAddresses);
  ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_END);
  RunStep(EventId::GAME_CLIENT_UPDATE_ERR_UNZIP, [this] {
    RenameTempPackageRes();
    ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_BEGIN_UNZIP);
    HandleUnzipExpensionRes();
  });
}

bool PackageUpdater::ValidateDownloadExpensionRes() const {
  const std::string digest =
      m_TempFileDigest ? platform::ToUpper(m_TempFileDigest->Hex()) : GenerateMD5(TempPath());
  const bool matches = digest == m_CurPackageFileEntity.MD5;
  QVLogger::Log(fmt::format("验证扩展包,MD5是否匹配服务器: {0}={1} -> {2} ",
                            platform::FormatArg(matches).Text(), digest,
                            m_CurPackageFileEntity.MD5));
  return matches;
}

void PackageUpdater::HandleUnzipExpensionRes() {
  if (IsMiniPackage()) DataLogMain::OnUnzipFirstPackStart();
  QVLogger::Log("start unzip expension res");
  RaiseUpdateEvent(UpdateStatus::START_UNZIP);
  if (!m_bActivate) return;
  try {
    if (const auto name = NameLikeAPart()) {
      LogUnusableFile(
          m_CurPackageFileEntity.FileName,
          "no file can be named " + *name + ", which is where another is written aside");
      return OnHandleUnzipError();
    }
  } catch (const platform::ZipError& error) {
    QVLogger::LogError(std::string("[ZipUtility.UnzipFile]: ") + error.what());
    return OnHandleUnzipError();
  }
  ZIPManager::Instance().UnzipFileAsync(m_PackagePath, ResourceManager::DownloadPath(), "",
                                        shared_from_this());
}

void PackageUpdater::OnProgressUnzip(const ZipEntry&, int nIndex) {
  if (m_bAbandoned) return;
  QVLogger::Log(fmt::format("Unzip Progress: {} / {}", nIndex, m_CurPackageFileEntity.FileCount));
  EventArgs().NowSize = nIndex;
  EventArgs().TotalSize = std::max(m_CurPackageFileEntity.FileCount, 0);
  RaiseUpdateEvent(UpdateStatus::UNZIPPING);
}

// The update manager writes the version itself, and the package's manifest comes last of all. An
// entry in the package's own place would be deleted with it, so it fails the unzip.
bool PackageUpdater::OnPreUnzip(const ZipEntry& entry) {
  if (m_bAbandoned) return false;
  const std::string target = TargetOf(entry);
  if (!entry.IsFolder() && (target == m_PackagePath || target == TempPath())) {
    throw platform::ZipError(entry.name + " would replace the package");
  }
  if (IsManifest(entry)) m_bHeldBackManifest = true;
  return !DownloadFolder::TouchesARecord(target);
}

bool PackageUpdater::UnzipHeldBackManifest() {
  return !m_bHeldBackManifest ||
         ZIPManager::Instance().UnzipFile(m_PackagePath, ResourceManager::DownloadPath(), "",
                                          std::make_shared<OnlyTheManifest>());
}

void PackageUpdater::OnFinishedUnzip(bool success) {
  if (m_bAbandoned) return;
  success = success && UnzipHeldBackManifest();
  QVLogger::Log("unzip OnFinished: " + platform::FormatArg(success).Text());
  if (!success) return OnHandleUnzipError();

  if (IsMiniPackage()) DataLogMain::OnUnzipFirstPackFinish();
  if (RemoveZipExpensionRes()) ForgetPackageRecord();
  OnFinishHandlePackageRes(true, true);
  ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_END_UNZIP);
}

bool PackageUpdater::RemoveZipExpensionRes() {
  try {
    platform::RemoveFile(m_PackagePath);
    QVLogger::Log("删除扩展包zip资源");
    return true;
  } catch (const std::system_error& error) {
    // It only takes up room; the update itself is whole, and a later start removes it.
    QVLogger::LogError(error.what());
    return false;
  }
}

void PackageUpdater::OnHandleUnzipError() {
  RaiseUpdateError(kUnzipFailedText);
  if (const auto finish = std::exchange(m_OnFinishCallback, nullptr)) finish(false);
  ReportUpdateFailure(EventId::GAME_CLIENT_UPDATE_ERR_UNZIP);
}

}  // namespace ZR
