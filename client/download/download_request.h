#pragma once

#include <any>
#include <functional>
#include <string>

#include "client/download/mirror_downloader.h"

namespace QVLib {

/// Fetches an on-demand file, with twelve tries a mirror.
class DownloadRequest final : public MirrorDownloader {
 public:
  /// `data` is empty on failure.
  using DownloadFinishCallback =
      std::function<void(const std::string& file, bool success, const platform::Bytes& data,
                         const std::any& userData)>;

  static constexpr int32_t MAX_RETRY_NUM = 10;

  DownloadRequest() : MirrorDownloader(MAX_RETRY_NUM) {}

  /// `callback` may be empty, and is never called from inside this call.
  void StartDownload(const ServerAddressGroup& addressGroup, EServerAddressUrlType urlType,
                     const std::string& fileName, std::any userData,
                     DownloadFinishCallback callback, ExpectedBody expected = {});
};

}  // namespace QVLib
