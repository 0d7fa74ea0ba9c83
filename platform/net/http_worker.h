#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/http_mailbox.h"
#include "platform/net/http_transfer.h"

namespace platform::detail {

/// The thread that runs every transfer and keeps the connections, from the first request until the
/// process exits. It runs no callback, so a slow frame never makes a server look silent.
class HttpWorker {
 public:
  /// Use `Instance`.
  HttpWorker();

  static HttpWorker& Instance();

  void Submit(std::shared_ptr<HttpMailbox> mailbox);

  /// Makes it look at the mailboxes now: one has room again, or has been abandoned.
  void Wake() { curl_multi_wakeup(multi_); }

 private:
  void Run();
  void Admit();
  void Advance();
  void Stop();

  CURLM* multi_ = nullptr;
  std::list<HttpTransfer> transfers_;

  std::mutex mutex_;
  std::vector<std::shared_ptr<HttpMailbox>> submitted_;

  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::detail
