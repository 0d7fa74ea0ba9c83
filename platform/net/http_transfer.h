#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <optional>

#include "platform/net/http_mailbox.h"

namespace platform::detail {

/// The worker's side of one request: a libcurl handle that fills a mailbox.
class HttpTransfer {
 public:
  using Time = std::chrono::steady_clock::time_point;

  /// Joins `multi` for its lifetime. When it cannot, it has ended at once.
  HttpTransfer(CURLM* multi, std::shared_ptr<HttpMailbox> mailbox);
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  ~HttpTransfer();

  static HttpTransfer& Of(CURL* handle);

  bool IsOver() const { return ended_ || mailbox_->abandoned; }

  /// Reads on, if a full mailbox had stopped it and there is room again.
  void Resume();

  /// Ends it if the server had sent too little for too long at `moment`.
  void CheckSilence(Time moment);

  /// Takes libcurl's last word.
  void Finish(CURLcode result);

 private:
  template <size_t (HttpTransfer::*Method)(ByteView)>
  static size_t Callback(char* data, size_t, size_t size, void* self);
  static int OnConnected(void* self, char*, char*, int, int);

  bool Configure();
  bool SetUrl();

  size_t OnHeaderLine(ByteView line);
  size_t OnBody(ByteView bytes);
  void BeginBody();

  /// The request's time-out counts anew: from the connection, after a pause, and from each
  /// `HttpOptions::kLeastBytesPerTimeout` received.
  void StartWindow();
  void NoteBytes(size_t count);

  /// Only the first call counts. Answers what makes libcurl stop, for its callbacks to return.
  size_t End(HttpState state, std::string error = {});

  CURLM* const multi_;
  const std::shared_ptr<HttpMailbox> mailbox_;
  CURL* const handle_ = curl_easy_init();

  // Nothing until there is a connection.
  std::optional<Time> window_start_;
  uint64_t window_bytes_ = 0;
  size_t header_bytes_ = 0;
  bool in_body_ = false;
  bool paused_ = false;
  bool ended_ = false;
};

}  // namespace platform::detail
