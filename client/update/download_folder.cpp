#include "client/update/download_folder.h"

#include <system_error>

#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "client/update/update_manager.h"
#include "platform/base/files.h"

namespace ZR {

std::string DownloadFolder::PathOf(std::string_view fileName) {
  return ResourceManager::DownloadPath() + "/" + std::string(fileName);
}

void DownloadFolder::Create() {
  try {
    platform::CreateFolders(ResourceManager::DownloadBundlesPath());
  } catch (const std::system_error& error) {
    QVLib::QVLogger::LogError(error.what());
  }
}

bool DownloadFolder::Touches(std::string_view path, std::string_view recordName) {
  const std::string record = PathOf(recordName);
  if (!path.starts_with(record)) return false;
  path.remove_prefix(record.size());
  const std::string_view suffix = path.substr(0, path.find('/'));
  return suffix.empty() || suffix == platform::FileReplacer::kPartSuffix;
}

bool DownloadFolder::TouchesARecord(std::string_view path) {
  return Touches(path, UpdateManager::RESSETTING_FILENAME) ||
         Touches(path, UpdateManager::UPDATER_MANIFEST_FILE_NAME) ||
         Touches(path, PACKAGE_RECORD_FILE_NAME);
}

}  // namespace ZR
