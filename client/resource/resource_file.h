#pragma once

#include <cstdint>
#include <string>

#include "platform/base/json_mapping.h"

namespace QVLib {

enum class EResourceFileType { Unknown, Bundle };

/// Where a file is found: in the application, in the download folder, or nowhere.
enum class EResourceFileStatus { AppResource, DownloadResource, NotExist };

/// One entry of the app file list or of the extra-download manifest.
struct ResourceFile {
  EResourceFileType FileType = EResourceFileType::Unknown;
  std::string FileName;
  int64_t FileSize = 0;
  std::string MD5;

  PLATFORM_JSON_FIELDS(FileType, FileName, FileSize, MD5)
};

}  // namespace QVLib
