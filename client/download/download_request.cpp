/*
 * Passes a request on to `MirrorDownloader` and wraps the caller's callback so that it gets back
 * its file name and user data.
 */
#include "client/download/download_request.h"

#include <utility>

namespace QVLib {

void DownloadRequest::StartDownload(const ServerAddressGroup& addressGroup,
                                    EServerAddressUrlType urlType, const std::string& fileName,
                                    std::any userData, DownloadFinishCallback callback,
                                    ExpectedBody expected) {
  // The lambda keeps its own copy of the name, since `fileName` may be gone when the download
  // ends.
  auto report = [fileName, userData = std::move(userData), callback = std::move(callback)](
                    bool success, const platform::Bytes& data) {
    if (callback) callback(fileName, success, data, userData);
  };
  Start(addressGroup, urlType, fileName, std::move(expected), std::move(report), nullptr);
}

}  // namespace QVLib
