#include <system_error>

#include "client/core/json_helper.h"
#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "client/update/download_folder.h"
#include "client/update/package_updater.h"
#include "client/update/update_reports.h"

// A package's files stay across starts so that a download can be resumed, and an unzip begun again.
// Once another package is offered, or none, they only take up room: often hundreds of MB.
//
// The record is written before the ".tmp" is made, and removed only after the files it names; so
// whatever the record names is all that can be left, wherever the process dies. A file under the
// package's name is removed only while its MD5 is the package's: a file of that name that the
// client did not make by renaming the ".tmp" is never touched.

namespace ZR {
namespace {

using QVLib::JsonHelper;
using QVLib::QVLogger;

constexpr const char* kRecordName = DownloadFolder::PACKAGE_RECORD_FILE_NAME;

std::string RecordPath() { return DownloadFolder::PathOf(kRecordName); }

/// Nothing for a name that no package could have had.
std::optional<std::string> PackagePathOf(const PackageFileEntity& package) {
  auto path = platform::ContainedPath(ResourceManager::DownloadPath(), package.FileName);
  if (path && DownloadFolder::TouchesARecord(*path)) return std::nullopt;
  return path;
}

std::optional<PackageFileEntity> ReadRecord() {
  const std::string path = RecordPath();
  if (!platform::FileExists(path)) return std::nullopt;
  try {
    return JsonHelper::Deserialize<PackageFileEntity>(platform::ReadFile(path));
  } catch (const platform::JsonError& error) {
    LogUnusableFile(kRecordName, error.what());
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
  }
  return std::nullopt;
}

void RemoveRecordPart() {
  platform::RemoveFile(RecordPath() + platform::FileReplacer::kPartSuffix);
}

// With the part that a write of the record killed on its way leaves.
void RemoveRecord() {
  RemoveRecordPart();
  platform::RemoveFile(RecordPath());
}

bool IsSamePackage(const PackageFileEntity& a, const PackageFileEntity& b) {
  return a.FileName == b.FileName && a.FileSize == b.FileSize && a.MD5 == b.MD5;
}

}  // namespace

bool PackageUpdater::RemoveSupersededPackage(const PackageFileEntity* current) {
  // No write of the record is under way now, so a part is what a kill left of one. Even without a
  // record it goes: the package makes no file before its record.
  try {
    RemoveRecordPart();
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
  }
  const std::optional<PackageFileEntity> record = ReadRecord();
  if (!record) return false;
  if (current && IsSamePackage(*record, *current)) return true;

  // The current package's own file is its preparation's to check.
  const std::string kept = current ? PackagePathOf(*current).value_or("") : "";
  try {
    if (const auto path = PackagePathOf(*record)) {
      if (*path + TEMP_SUFFIX != kept) platform::RemoveFile(*path + TEMP_SUFFIX);
      if (*path != kept && GenerateMD5(*path) == record->MD5) platform::RemoveFile(*path);
      QVLogger::Log("removed what was left of the package " + record->FileName);
    }
    RemoveRecord();
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
  }
  return false;
}

void PackageUpdater::RecordPackage() {
  if (m_bRecorded) return;
  platform::ReplaceFile(RecordPath(), JsonHelper::Serialize(m_CurPackageFileEntity));
  m_bRecorded = true;
}

void PackageUpdater::ForgetPackageRecord() {
  try {
    RemoveRecord();
    m_bRecorded = false;
  } catch (const std::system_error& error) {
    // The next package, or the next update by single files, removes it.
    QVLogger::LogError(error.what());
  }
}

// Nothing is left of the package then, so its record goes too.
void PackageUpdater::RemoveTempPackageRes() {
  platform::RemoveFile(TempPath());
  if (!platform::FileExists(m_PackagePath)) ForgetPackageRecord();
}

}  // namespace ZR
