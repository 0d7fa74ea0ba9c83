#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/download/retry_rule.h"
#include "client/download/server_address_group.h"
#include "platform/net/http_request.h"

namespace QVLib {

/// What a body must be like. Any other is a failed try.
struct ExpectedBody {
  /// Checked when it is 32 hexadecimal digits, of either case.
  std::string MD5;
  uint64_t SizeLimit = platform::HttpOptions::kDefaultBodyLimit;

  /// For a file known to have content: a successful answer without any is no answer, and the next
  /// try, or the next mirror, may have it.
  bool NonEmpty = false;
};

/// The base of a class that fetches one file at a time into memory, from the first mirror to try
/// down, and reports the end once. Starting another file, or destroying it, closes the one in
/// flight. Its callbacks may close, restart or destroy it. Main thread only.
class MirrorDownloader {
 public:
  using ProgressCallback = std::function<void(uint64_t downloaded, uint64_t downloadLength)>;

  MirrorDownloader(const MirrorDownloader&) = delete;
  MirrorDownloader& operator=(const MirrorDownloader&) = delete;

  std::string CurrentUrl() const;

  /// Closes the request in flight and sends a new one for `CurrentUrl`.
  void Redownload() { Send(nullptr); }

  /// The request in flight reports nothing any more: no callback and no retry.
  void Close() { m_CurDownloadRequest = {}; }

  /// False at the last mirror.
  bool ChangeToNextUrl() { return m_ServerAddresses.ChangeToNextAddress(); }

  /// After a file that failed: whether a mirror answered for it without it or with a wrong body,
  /// so that the file, not the way to the mirrors, failed (`RetryRule::FileRefused`).
  bool FileRefused() const { return m_Retry.FileRefused(); }

 protected:
  /// `data` is empty on failure.
  using FinishCallback = std::function<void(bool success, const platform::Bytes& data)>;

  explicit MirrorDownloader(int32_t maxRetryNum) : m_Retry(maxRetryNum) {}
  ~MirrorDownloader() = default;

  /// `onProgress` follows the first try only.
  void Start(const ServerAddressGroup& addressGroup, EServerAddressUrlType urlType,
             std::string fileName, ExpectedBody expected, FinishCallback callback,
             ProgressCallback onProgress);

 private:
  void Send(ProgressCallback onProgress);
  void FinishDownload(const platform::HttpResponse* response);
  void FailTry(const std::string& reason, RetryRule::Blame blame);
  void Report(bool success, const platform::Bytes& data);

  platform::HttpRequest m_CurDownloadRequest;
  RetryRule m_Retry;
  ServerAddressGroup m_ServerAddresses;
  EServerAddressUrlType m_UrlType = EServerAddressUrlType::Bundles;
  std::string m_FileName;
  ExpectedBody m_Expected;
  FinishCallback OnDownloadFinish;
};

}  // namespace QVLib
