#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// What a request asks for.
struct HttpOptions {
  static constexpr uint64_t kDefaultBodyLimit = 256 << 20;

  /// Only http and https, also after a redirect. Blanks and letters beyond ASCII are escaped.
  std::string url;

  /// HEAD in place of GET.
  bool head_only = false;

  /// Asks for the bytes from here to the end. The server is free to answer with others.
  std::optional<uint64_t> range_start;

  /// For the name lookup, the connection and its TLS handshake together. Both time-outs run on the
  /// real clock, whatever the frames do.
  std::chrono::milliseconds connect_timeout = std::chrono::seconds(30);

  /// How long the server may take, once connected, for each further `kLeastBytesPerTimeout` (or
  /// for the rest of its answer, where that is less). So a trickle counts as silence, and a link
  /// that is merely slow does not: the whole transfer may take any time.
  std::chrono::milliseconds request_timeout = std::chrono::seconds(30);
  static constexpr uint64_t kLeastBytesPerTimeout = 1024;

  /// A longer body fails the request, unless it is streamed.
  uint64_t body_limit = kDefaultBodyLimit;

  /// Above 0, the body is streamed in fragments of at most this many bytes.
  size_t fragment_size = 0;
};

/// `Finished` says that the server has answered, with whatever status.
enum class HttpState {
  Initial,
  Queued,
  Processing,
  Finished,
  Error,
  Aborted,
  ConnectionTimedOut,
  TimedOut
};

}  // namespace platform
