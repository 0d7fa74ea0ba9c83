/*
 * Locates and reads the content files, which lie either in the packaged folder of the app or in
 * the download folder beside the user's data. The synchronous readers look only in the packaged
 * folder. For bundles a downloaded copy takes precedence over the packaged one, and names once
 * found are remembered in m_ExistResourceLookup. Names relative to a folder go through
 * ContainedPath, and one for which it yields no path is treated as a missing file.
 */
#include <algorithm>

#include "client/core/coroutine_manager.h"
#include "client/core/json_helper.h"
#include "client/resource/asset_bundle_manager.h"
#include "client/resource/resource_manager.h"
#include "platform/base/files.h"
#include "platform/device/device.h"

using platform::FileFetch;
using QVLib::EResourceFileStatus;
using QVLib::EResourceFileType;

namespace {

// A refused name and a failed read give the same empty result, so callers cannot tell them apart.
std::optional<FileFetch> FetchPackaged(const std::string& name) {
  const auto url = platform::ContainedPath(ResourceManager::AppContentWWWPath(), name);
  if (!url) return std::nullopt;
  FileFetch fetch = FileFetch::Read(*url);
  if (!fetch.Error().empty()) return std::nullopt;
  return fetch;
}

// The parameters are taken by value because the coroutine outlives the call that starts it. The
// callback also receives failed fetches and must check Error itself; the fetch lives in the
// coroutine, so its reference must not be kept.
platform::Routine FetchAndReport(std::string url, std::function<void(const FileFetch&)> callback) {
  FileFetch fetch;
  co_await FileFetch::ReadAsync(url, &fetch);
  if (callback) callback(fetch);
}

}  // namespace

const std::string& ResourceManager::AppContentPath() {
  // Built once, on the first call, so the device's folders must be known by then; later changes to
  // them are not picked up.
  static const std::string path = platform::Device::Current().app_folder + "/" + ResourceDirctory;
  return path;
}

const std::string& ResourceManager::AppContentWWWPath() { return AppContentPath(); }

const std::string& ResourceManager::AppBundlesPath() {
  static const std::string path = AppContentPath() + "/Bundles";
  return path;
}

const std::string& ResourceManager::DownloadPath() {
  static const std::string path = platform::Device::Current().data_folder + "/" + ResourceDirctory;
  return path;
}

const std::string& ResourceManager::DownloadBundlesPath() {
  static const std::string path = DownloadPath() + "/Bundles";
  return path;
}

std::optional<std::string> ResourceManager::LoadTextWWWSync(const std::string& strPath) const {
  const auto fetch = FetchPackaged(strPath);
  if (!fetch) return std::nullopt;
  return std::string(fetch->Text());
}

std::optional<platform::Bytes> ResourceManager::LoadBytesWWWSync(const std::string& strPath) const {
  const auto fetch = FetchPackaged(strPath);
  if (!fetch) return std::nullopt;
  return fetch->Data();
}

void ResourceManager::LoadResourceWWW(const std::string& strPath,
                                      std::function<void(const FileFetch&)> callback) const {
  ZR::CoroutineManager::Instance().StartCoroutine(FetchAndReport(strPath, std::move(callback)));
}

// An unreadable list is parsed as empty text, and malformed JSON is logged and gives no list
// instead of throwing.
std::optional<ResourceManager::AppFileList> ResourceManager::ReadAppFileList() const {
  try {
    return QVLib::JsonHelper::Deserialize<AppFileList>(
        LoadTextWWWSync(APP_RESOURCE_CONFIG).value_or(""));
  } catch (const platform::JsonError& error) {
    QVLib::QVLogger::LogError(std::string(APP_RESOURCE_CONFIG) + " is malformed: " + error.what());
    return std::nullopt;
  }
}

// Consults the list of packaged files, not the disk. While no list is set, every name that
// ContainedPath accepts counts as present.
bool ResourceManager::IsAppResourceExists(const std::string& fileName) const {
  return platform::ContainedPath(AppBundlesPath(), fileName) &&
         (!m_AppResourceLookup || m_AppResourceLookup->contains(fileName));
}

EResourceFileStatus ResourceManager::CheckResourceStatus(const std::string& fileName,
                                                         EResourceFileType fileType) const {
  if (fileType != EResourceFileType::Bundle) return EResourceFileStatus::NotExist;
  const auto downloaded = platform::ContainedPath(DownloadBundlesPath(), fileName);
  if (downloaded && platform::FileExists(*downloaded)) return EResourceFileStatus::DownloadResource;
  return IsAppResourceExists(fileName) ? EResourceFileStatus::AppResource
                                       : EResourceFileStatus::NotExist;
}

// Only hits are remembered. A missing file is looked up again each time, so one downloaded later
// is found, but a name once found is not checked again here.
bool ResourceManager::IsFileExists(const std::string& fileName, EResourceFileType fileType) {
  if (m_ExistResourceLookup.contains(fileName)) return true;
  if (CheckResourceStatus(fileName, fileType) == EResourceFileStatus::NotExist) return false;
  m_ExistResourceLookup.insert(fileName);
  return true;
}

bool ResourceManager::IsFileExists(const std::vector<std::string>& downloadFiles,
                                   EResourceFileType fileType) {
  // Stops at the first missing file; an empty list counts as existing.
  return std::all_of(downloadFiles.begin(), downloadFiles.end(),
                     [&](const std::string& name) { return IsFileExists(name, fileType); });
}

const std::vector<std::string>& ResourceManager::GetAssetsInDirectory(
    const std::string& directoryPath) const {
  // The result is a reference, so the empty case needs a member that outlives the call.
  if (!ResourceItem::LoadFromAssetBundle && !ResourceItem::EnableExtraDownload) return m_EmptyList;
  return AssetBundleManager::Instance().GetAssetsInDirectory(directoryPath);
}
