#include "client/update/simple_downloader.h"

#include <utility>

#include "client/core/qv_logger.h"
#include "client/update/update_files.h"

namespace ZR {

void SimpleDownloader::StartDownload(const QVLib::ServerAddressGroup& addressGroup,
                                     QVLib::EServerAddressUrlType urlType, std::string fileName,
                                     DownloadFinishCallback callback, ProgressCallback onProgress) {
  auto report = [this, callback = std::move(callback)](bool success, const platform::Bytes& data) {
    if (success) QVLib::QVLogger::Log("finish downloading: " + CurrentUrl());
    if (callback) callback(success, data);
  };
  Start(addressGroup, urlType, std::move(fileName), {.SizeLimit = kMaxSettingsFileSize},
        std::move(report), std::move(onProgress));
}

}  // namespace ZR
