#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_mapping.h"

// The settings and manifests that an update works from.

namespace ZR {

/// Room for a manifest of well over 100,000 files. Parsed, JSON takes many times its size, so a
/// longer answer is a failed try.
inline constexpr uint64_t kMaxSettingsFileSize = 32 << 20;

/// "AppSetting.json".
struct AppSetting {
  std::string AppVersion;

  PLATFORM_JSON_FIELDS(AppVersion)
};

/// "ResSetting.json".
struct ResSetting {
  std::string ResVersion;

  PLATFORM_JSON_FIELDS(ResVersion)
};

/// "Redirect_APPVERSION.json".
struct ReviewSetting {
  /// "true", in any case, marks the build as under review.
  std::string UnderReview;

  PLATFORM_JSON_FIELDS(UnderReview)
};

/// A package that leads from one resource version to another.
struct PackageFileEntity {
  std::string FromVersion;
  std::string ToVersion;
  std::string FileName;
  int64_t FileSize = 0;
  /// In upper case; any other never matches.
  std::string MD5;
  /// The archive's entries, folders included.
  int FileCount = 0;

  PLATFORM_JSON_FIELDS(FromVersion, ToVersion, FileName, FileSize, MD5, FileCount)
};

/// "Redirect_ResSetting.json": sends the clients of a version to another than the newest.
struct RedirectResSetting {
  std::vector<PackageFileEntity> Files;

  PLATFORM_JSON_FIELDS(Files)
};

/// "PackageUpdaterManifest.json".
struct PackageUpdaterManifest {
  std::string AppVersion;
  std::string ResVersion;
  /// A package that starts here is of the type `Mini`.
  std::string BaseVersion;
  std::optional<std::vector<PackageFileEntity>> Files;

  PLATFORM_JSON_FIELDS(AppVersion, ResVersion, BaseVersion, Files)
};

enum class EPackageFileType { None, Normal, Mini };

enum class EResManifestType { FullPackage, FirstPackage, MiniPackage };

enum class EUpdateFileType { Bundle, Config, ZIP };

struct UpdateFileEntity {
  /// A `Config` lies in the download folder itself, any other in its "Bundles".
  EUpdateFileType FileType = EUpdateFileType::Bundle;
  std::string FileName;
  int64_t FileSize = 0;
  /// Checked when it is 32 hexadecimal digits.
  std::string MD5;
  /// Decides whether the file has changed (absent differs from empty), and is a bundle's name on
  /// the mirrors.
  std::optional<std::string> FileHash;

  PLATFORM_JSON_FIELDS(FileType, FileName, FileSize, MD5, FileHash)
};

/// "UpdaterManifest.json": every file of a resource version.
struct UpdaterManifest {
  EResManifestType ResManifestType = EResManifestType::FullPackage;
  std::string Version;
  std::string AppVersion;
  int TotalFileCount = 0;
  int64_t TotalFileSize = 0;
  std::optional<std::vector<UpdateFileEntity>> Files;

  PLATFORM_JSON_FIELDS(ResManifestType, Version, AppVersion, TotalFileCount, TotalFileSize, Files)
};

}  // namespace ZR
