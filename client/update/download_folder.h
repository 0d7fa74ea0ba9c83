#pragma once

#include <string>
#include <string_view>

namespace ZR {

/// The folder that an update writes.
///
/// Three of its files are records of what the folder holds: the version in "ResSetting.json", the
/// list in "UpdaterManifest.json", and in "PackageInProgress.json" the package whose download has
/// begun. The next start believes them, so none may arrive as a file of an update.
class DownloadFolder {
 public:
  static constexpr const char* PACKAGE_RECORD_FILE_NAME = "PackageInProgress.json";

  /// For the client's own file names; a name from outside goes through `platform::ContainedPath`.
  static std::string PathOf(std::string_view fileName);

  /// Creates the folder and its "Bundles". A failure is an error line here, and fails the first
  /// write that needs them.
  static void Create();

  /// Whether something written at `path` would replace that record or stand in its way.
  static bool Touches(std::string_view path, std::string_view recordName);
  static bool TouchesARecord(std::string_view path);
};

}  // namespace ZR
