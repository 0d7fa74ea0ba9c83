#include "client/download/extra_resource_downloader.h"

namespace QVLib {

bool ExtraResourceDownloader::ShouldDownloadFromNetwork(const std::string&) { return false; }

bool ExtraResourceDownloader::DownloadAsync(const std::string& filePath,
                                            ResDownloadFinishedCallback onDownloadFinishEvent,
                                            std::any userData, EDownloadPrority,
                                            ResDownloadProgressCallback) {
  if (onDownloadFinishEvent) onDownloadFinishEvent(filePath, true, userData);
  return false;
}

}  // namespace QVLib
