/*
 * Packs files and folders into a zip archive that is built in memory and written out at the end.
 * Both `Zip` methods lead to the one that takes a list, which passes each item to `ZipDirectory`
 * or `ZipFile` along with one shared writer. Folders recurse, and the first item that fails stops
 * the whole walk. Nothing is written to the output path unless every item succeeded, and large
 * inputs need memory to match.
 */
#include <algorithm>
#include <ctime>

#include "client/core/qv_logger.h"
#include "client/update/zip_manager.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"

namespace ZR {
namespace {

using platform::ZipEntry;
using QVLib::QVLogger;

// Trailing slashes are cut so that a folder path still yields its last name: parent "a" and path
// "/x/b/" give "a/b", an empty parent gives "b".
std::string EntryName(const std::string& parent, std::string_view path) {
  while (path.ends_with('/')) path.remove_suffix(1);
  return parent + (parent.empty() ? "" : "/") + std::string(platform::FileName(path));
}

struct Listing {
  std::vector<std::string> folders;
  // With everything else that is no folder, so that what cannot be read fails the archive.
  std::vector<std::string> files;
};

Listing List(const std::string& folder) {
  Listing listing;
  for (const std::string& name : platform::ListFolder(folder)) {
    const std::string path = folder + "/" + name;
    (platform::FolderExists(path) ? listing.folders : listing.files).push_back(path);
  }
  return listing;
}

}  // namespace

bool ZIPManager::Zip(const std::string& directoryPath, const std::string& _outputPathName,
                     bool bIncludeRoot, int level, const std::string& _password,
                     std::shared_ptr<IZipCallback> _zipCallback) {
  std::vector<std::string> items{directoryPath};
  // For a folder "res" with a subfolder "a" and a file "b.txt", the root variant adds "res/",
  // "res/b.txt", "res/a/"; the other adds "a/" and then "b.txt".
  if (!bIncludeRoot) {
    const Listing listing = List(directoryPath);
    items = listing.folders;
    items.insert(items.end(), listing.files.begin(), listing.files.end());
  }
  return Zip(items, _outputPathName, level, _password, std::move(_zipCallback));
}

bool ZIPManager::Zip(const std::vector<std::string>& _fileOrDirectoryArray,
                     const std::string& _outputPathName, int level, const std::string& _password,
                     std::shared_ptr<IZipCallback> _zipCallback) {
  platform::ZipWriter writer(level, _password);
  const auto add = [&](const std::string& item) {
    return platform::FolderExists(item) ? ZipDirectory(item, "", writer, _zipCallback)
                                        : ZipFile(item, "", writer, _zipCallback);
  };
  // An empty output path fails before any item is visited. An empty list counts as success and
  // gives an archive without entries.
  const bool success = !_outputPathName.empty() &&
                       std::all_of(_fileOrDirectoryArray.begin(), _fileOrDirectoryArray.end(), add);
  // Written before `OnFinished`, so success there means that the archive is in place. An exception
  // from here skips that call.
  if (success) platform::ReplaceFile(_outputPathName, writer.Finish());
  if (_zipCallback) _zipCallback->OnFinished(success);
  return success;
}

bool ZIPManager::ZipDirectory(const std::string& _path, const std::string& _parentRelPath,
                              platform::ZipWriter& _zipOutputStream,
                              std::shared_ptr<IZipCallback> _zipCallback) {
  const std::string name = EntryName(_parentRelPath, _path);
  // The slash marks the entry as a folder; children get `name` without it, because `EntryName`
  // adds its own. The time is that of packing, not of the folder.
  const ZipEntry entry{.name = name + "/", .time = std::time(nullptr)};
  Listing listing;
  try {
    // Leaving an item out is no failure, hence true; returning here also skips everything inside
    // the folder.
    if (_zipCallback && !_zipCallback->OnPreZip(entry)) return true;
    _zipOutputStream.Add(entry);
    listing = List(_path);
  } catch (const std::exception& error) {
    QVLogger::LogError(std::string("[ZipUtility.ZipDirectory]: ") + error.what());
    return false;
  }
  // Outside the `try`, because `ZipFile` and `ZipDirectory` turn their own errors into false. On
  // such a failure the folder gets no `OnPostZip`.
  for (const std::string& file : listing.files) {
    if (!ZipFile(file, name, _zipOutputStream, _zipCallback)) return false;
  }
  for (const std::string& folder : listing.folders) {
    if (!ZipDirectory(folder, name, _zipOutputStream, _zipCallback)) return false;
  }
  if (_zipCallback) _zipCallback->OnPostZip(entry);
  return true;
}

bool ZIPManager::ZipFile(const std::string& _filePathName, const std::string& _parentRelPath,
                         platform::ZipWriter& _zipOutputStream,
                         std::shared_ptr<IZipCallback> _zipCallback) {
  ZipEntry entry{.name = EntryName(_parentRelPath, _filePathName), .time = std::time(nullptr)};
  try {
    if (_zipCallback && !_zipCallback->OnPreZip(entry)) return true;
    if (!platform::FileExists(_filePathName)) throw platform::ZipError("no file " + _filePathName);
    platform::Bytes content = platform::ReadFile(_filePathName);
    // Taken from the bytes just read, so size and checksum fit what is stored even if the file
    // changes on disk. `OnPreZip` has seen the entry without them.
    entry.size = content.size();
    entry.crc = platform::Crc32(content);
    _zipOutputStream.Add(entry, std::move(content));
  } catch (const std::exception& error) {
    QVLogger::LogError(std::string("[ZipUtility.ZipFile]: ") + error.what());
    return false;
  }
  if (_zipCallback) _zipCallback->OnPostZip(entry);
  return true;
}

}  // namespace ZR
