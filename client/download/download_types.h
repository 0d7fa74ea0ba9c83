#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/delegate.h"

namespace QVLib {

/// The state of a download group, or of one of its files.
enum class EDownloadStatus { Pending, Downloading, Pause, Stop, Failure, Success };

/// Most urgent first. `Max` is their number and no priority.
enum class EDownloadPrority { Fantastic, Higher, High, Middle, Low, Max };

/// The end of a group. One that fails is retried, so `bSuccess` is always true.
using ResDownloadFinishedCallback =
    std::function<void(const std::string& groupId, bool bSuccess, const std::any& userData)>;

/// After each file of a group that has become present.
using ResDownloadProgressCallback =
    platform::Delegate<void(const std::string& groupId, int64_t downloadSize, int64_t totalSize)>;

/// A load has to wait for a download, which is about to start.
using ResDownloadPrepareCallback =
    std::function<void(const std::string& strFilePath, const std::any& userData)>;

}  // namespace QVLib
