#pragma once

#include <any>
#include <string>

#include "client/core/qv_singleton.h"
#include "client/download/download_types.h"

namespace QVLib {

/// Fetches the bundles that did not ship with the application, when an asset first needs them.
/// Until it is initialised, nothing counts as missing. Main thread only.
class ExtraResourceDownloader : public QVSingleton<ExtraResourceDownloader> {
 public:
  /// Whether the asset path still lacks a bundle.
  bool ShouldDownloadFromNetwork(const std::string& filePath);

  /// Requests the path's missing bundles as a group whose id is the path. When there is nothing to
  /// fetch, it calls back at once and answers false.
  bool DownloadAsync(const std::string& filePath, ResDownloadFinishedCallback onDownloadFinishEvent,
                     std::any userData, EDownloadPrority downloadPrority,
                     ResDownloadProgressCallback onDownloadProgressEvent);
};

}  // namespace QVLib
