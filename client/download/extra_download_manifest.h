#pragma once

#include <cstdint>
#include <vector>

#include "client/resource/resource_file.h"

namespace QVLib {

/// The content of "ExtraDownloadManifest.json": the files that are left to be fetched later.
struct ExtraDownloadManifest {
  int32_t TotalFileCount = 0;
  int64_t TotalFileSize = 0;
  std::vector<ResourceFile> ResourceFiles;

  PLATFORM_JSON_FIELDS(TotalFileCount, TotalFileSize, ResourceFiles)
};

/// A manifest may state any size, so a sum of them wraps.
inline void AddFileSize(int64_t& total, int64_t size) {
  total = static_cast<int64_t>(static_cast<uint64_t>(total) + static_cast<uint64_t>(size));
}

}  // namespace QVLib
