#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "platform/net/http_options.h"
#include "platform/net/http_response.h"

namespace platform::detail {

/// All that the two threads share of one request: the worker puts in what arrives, and the main
/// thread takes it out.
class HttpMailbox {
 public:
  struct Status {
    HttpState state = HttpState::Queued;
    uint64_t received = 0;
    uint64_t expected = 0;

    bool HasEnded() const { return state > HttpState::Processing; }
  };

  /// Enough for 500 MB/s at 60 frames a second.
  static constexpr size_t kStreamCapacity = 8 << 20;

  explicit HttpMailbox(HttpOptions request) : options(std::move(request)) {}

  Status Look() const;

  /// For the worker. Nothing is put after a state that is an end.
  void SetState(HttpState state);
  void SetExpected(uint64_t expected);
  void PutBody(ByteView bytes);
  bool IsFull() const;

  /// For the main thread. The oldest fragment of a stream; empty when none is waiting.
  Bytes TakeFragment();

  const HttpOptions options;
  std::atomic<bool> abandoned = false;

  /// The worker's until the end, but that the main thread may read the response of a stream from
  /// its first fragment on.
  HttpResponse response;
  std::string error;

 private:
  void PutFragments(ByteView bytes);

  mutable std::mutex mutex_;
  Status status_;
  std::deque<Bytes> fragments_;
  size_t waiting_bytes_ = 0;
};

}  // namespace platform::detail
