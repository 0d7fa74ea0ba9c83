#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/bytes.h"

namespace support {

/// A new, empty folder, removed with all that is in it.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// Creates the file's folders too.
void WriteFile(const std::string& path, platform::ByteView content);

/// Every file below `folder`, by its relative path.
std::map<std::string, platform::Bytes> FilesIn(const std::string& folder);

/// Names and contents, in order; a name that ends in "/" is a folder.
using ZipEntries = std::vector<std::pair<std::string, platform::Bytes>>;

/// An archive or a bundle.
platform::Bytes MakeZip(const ZipEntries& entries, int level = 6);

/// Bytes that do not compress, the same for the same seed.
platform::Bytes RandomBytes(size_t size, unsigned seed = 1);

/// A path below the repository, and one below the build folder.
std::string SourcePath(const std::string& name);
std::string BuildPath(const std::string& name);

/// The module built from tests/modules/NAME.cpp.
std::string ModulePath(const std::string& name);

}  // namespace support
