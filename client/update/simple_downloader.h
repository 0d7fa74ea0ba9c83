#pragma once

#include <string>

#include "client/download/mirror_downloader.h"

namespace ZR {

/// Fetches a settings file or a manifest, with five tries a mirror.
class SimpleDownloader final : public QVLib::MirrorDownloader {
 public:
  using DownloadFinishCallback = FinishCallback;

  SimpleDownloader() : MirrorDownloader(QVLib::RetryRule::UPDATE_MAX_RETRY_NUM) {}

  /// The callbacks may be empty, and are never called from inside this call. `onProgress` follows
  /// the first try only.
  void StartDownload(const QVLib::ServerAddressGroup& addressGroup,
                     QVLib::EServerAddressUrlType urlType, std::string fileName,
                     DownloadFinishCallback callback, ProgressCallback onProgress = {});
};

}  // namespace ZR
