#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "client/core/qv_singleton.h"
#include "platform/base/zip.h"
#include "platform/world/routine.h"

namespace ZR {

/// Follows an extraction. An exception from any operation but `OnFinishedUnzip` fails it.
class IUnzipCallback {
 public:
  virtual ~IUnzipCallback() = default;

  /// False skips the entry.
  virtual bool OnPreUnzip(const platform::ZipEntry& _entry) = 0;

  /// A file entry now stands whole under its name.
  virtual void OnPostUnzip(const platform::ZipEntry& _entry) = 0;

  /// Exactly once for each extraction.
  virtual void OnFinishedUnzip(bool _result) = 0;

  /// Before each entry of a frame-stepped extraction, skipped ones included; `nIndex` counts
  /// from 1.
  virtual void OnProgressUnzip(const platform::ZipEntry& _entity, int nIndex) = 0;
};

/// Follows the making of an archive.
class IZipCallback {
 public:
  virtual ~IZipCallback() = default;

  /// False leaves the item out; a folder, with all that is in it.
  virtual bool OnPreZip(const platform::ZipEntry& _entry) = 0;

  /// For a folder, after its contents.
  virtual void OnPostZip(const platform::ZipEntry& _entry) = 0;

  virtual void OnFinished(bool _result) = 0;
};

/// Extracts and makes zip archives. A callback may be null, and an empty password is none.
///
/// An extraction replaces each file whole and never makes a link. It fails at the first entry that
/// is damaged, would land outside the output folder, comes before its folder's entry, or is a NAME
/// after a NAME.part; the files written until then stay.
class ZIPManager : public QVLib::QVSingleton<ZIPManager> {
 public:
  /// Writes one file a frame, the first inside this call, and keeps the callback alive to the end.
  void UnzipFileAsync(const std::string& _filePathName, const std::string& _outputPath,
                      const std::string& _password, std::shared_ptr<IUnzipCallback> _unzipCallback);

  /// The routine of `UnzipFileAsync`. Stopping it fails the extraction.
  platform::Routine CoroutineAsyncUnzipFile(std::unique_ptr<std::istream> _inputStream,
                                            std::string _outputPath, std::string _password,
                                            std::shared_ptr<IUnzipCallback> _unzipCallback);

  /// Extracts at once.
  bool UnzipFile(const std::string& _filePathName, const std::string& _outputPath,
                 const std::string& _password, std::shared_ptr<IUnzipCallback> _unzipCallback);

  /// The stream must be able to seek. An archive that cannot be opened and a folder that cannot be
  /// created are thrown to the caller, after `OnFinishedUnzip`.
  bool UnzipFile(std::unique_ptr<std::istream> _inputStream, const std::string& _outputPath,
                 const std::string& _password, std::shared_ptr<IUnzipCallback> _unzipCallback);

  /// Archives a folder, or without `bIncludeRoot` its subfolders and then its files.
  bool Zip(const std::string& directoryPath, const std::string& _outputPathName, bool bIncludeRoot,
           int level, const std::string& _password, std::shared_ptr<IZipCallback> _zipCallback);

  /// Builds the archive in memory, and writes it only when every item could be added. A failure to
  /// write it is thrown to the caller.
  bool Zip(const std::vector<std::string>& _fileOrDirectoryArray,
           const std::string& _outputPathName, int level, const std::string& _password,
           std::shared_ptr<IZipCallback> _zipCallback);

  /// Add one item under `_parentRelPath`, which is empty at the top of the archive.
  bool ZipDirectory(const std::string& _path, const std::string& _parentRelPath,
                    platform::ZipWriter& _zipOutputStream,
                    std::shared_ptr<IZipCallback> _zipCallback);
  bool ZipFile(const std::string& _filePathName, const std::string& _parentRelPath,
               platform::ZipWriter& _zipOutputStream, std::shared_ptr<IZipCallback> _zipCallback);

  /// Folders included. An archive that cannot be read is an error line and 0.
  static int FileInZipCount(const std::string& strFilePath);
};

}  // namespace ZR
