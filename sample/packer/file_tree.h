#pragma once

#include <map>
#include <string>

#include "platform/base/bytes.h"

namespace sample {

/// Contents by relative path.
using FileTree = std::map<std::string, platform::Bytes>;

FileTree ReadTree(const std::string& folder);

/// Whatever the folder held before is removed.
void WriteTree(const std::string& folder, const FileTree& files);

}  // namespace sample
