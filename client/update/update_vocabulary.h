/*
 * Holds plain data records, some of them mapped to JSON, and a set of fixed message texts; there
 * is no behaviour beyond the default values.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/json_mapping.h"

// Records and texts about updates that are there for the game logic. The pipeline uses none of
// them.

namespace ZR {

struct BundleManifestEntity {
  std::string strBundleName;
  std::string strBundleHash;
  int strBundleVersion = 0;

  // The mapping takes its members from this list, so a new field must be added here as well to
  // take part in it.
  PLATFORM_JSON_FIELDS(strBundleName, strBundleHash, strBundleVersion)
};

struct BundleManifest {
  std::vector<BundleManifestEntity> Manifests;

  PLATFORM_JSON_FIELDS(Manifests)
};

// Downloading and unpacking are tracked separately, so a file that is here but not yet unpacked
// can be told from one that is missing.
struct LocalExpansionResConfig {
  int64_t FileSize = 0;
  std::string FileName;
  std::string MD5;
  bool IsDownloaded = false;
  bool IsUnziped = false;

  PLATFORM_JSON_FIELDS(FileSize, FileName, MD5, IsDownloaded, IsUnziped)
};

// The values start at 1, so a zero-initialised `UpdateType` equals neither of them.
enum class UpdateType { UpdateType_Source = 1, UpdateType_Program = 2 };

struct NewVersionInfo {
  std::string versionStr;
  // Holds at most 4294967295, while the sizes in `UpdatingEventArgs` have 64 bits; a larger one
  // would wrap when copied here.
  uint32_t needDownloadSize = 0;
  bool isForce = false;
  // Starts as 0, which is no named type, until somebody assigns one.
  UpdateType updateType{};
  std::string userDefineStr;
  bool isCurrentNewest = false;
};

struct BaseUpdater {};

// The first number in the brackets groups the errors: 1 for application versions, 2 for resource
// versions, 3 for packages, 4 for manifests and downloads.
struct UPDATER_MSG {
  static constexpr const char* ERROR_GET_SERVER_APPVERISON_FAILURE =
      "[ERROR-1-01] GET SERVER APP VERSION FAILURE.";
  static constexpr const char* ERROR_GET_CLIENT_APPVERISON_FAILURE =
      "[ERROR-1-02] GET CLIENT APP VERSION FAILURE.";
  static constexpr const char* ERROR_PROGRAM_VERSION_UNMATCH =
      "[ERROR-1-03] PROGRAM_VERSION UNMATCH.";
  static constexpr const char* ERROR_GET_SERVER_RESVERSION_FAILURE =
      "[ERROR-2-01] GET SERVER RES VERSION FAILURE.";
  static constexpr const char* ERROR_GET_CLIENT_RESVERISON_FAILURE =
      "[ERROR-2-02] GET CLIENT RES VERSION FAILURE.";
  static constexpr const char* ERROR_GET_SERVER_PACKAGEMANIFEST_FAILURE =
      "[ERROR-3-01] GET SERVER PACKAGEMANIFEST FAILURE.";
  static constexpr const char* MSG_DOWNLOAD_PACKAGE_RES = "Download Package Resource.";
  static constexpr const char* ERROR_DOWNLOAD_PACKAGE_RES_FAILURE =
      "[ERROR-3-02] DOWNLOAD PACKAGE RES FAILURE.";
  static constexpr const char* ERROR_LOAD_LOCAL_MANIFEST_FAILURE =
      "[ERROR-4-01]: download local manifest failure.";
  static constexpr const char* ERROR_LOAD_SERVER_MANIFEST_FAILURE =
      "[ERROR-4-02]: download server manifest failure.";
  static constexpr const char* ERROR_DOWNLOAD_EXPENSION_RES_FAILURE =
      "[ERROR-4-03]: download expension res failure.";
  static constexpr const char* ERROR_DOWNLOADING_FAILURE = "[ERROR-4-01]: download failure.";
  static constexpr const char* MSG_DOWNLOADING = "downloading";
};

}  // namespace ZR
