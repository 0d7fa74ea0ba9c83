#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/http_options.h"
#include "platform/net/http_response.h"

namespace platform {

/// Called in the HTTP step of a frame, in this order, and never from inside `Send` or `Abort`. Each
/// may be empty, and each may abort, replace or drop its request. An exception is an error line.
struct HttpCallbacks {
  /// The next bytes, never none, of a streamed body whose status is a success. All that arrived
  /// before a cut or a time-out is delivered. An exception fails the request.
  std::function<void(const HttpResponse& response, ByteView fragment)> on_fragment;

  /// At most once a frame, when more of a successful body has come. Of a streamed body only the
  /// delivered bytes count. `expected` is 0 when the server announced no length.
  std::function<void(uint64_t received, uint64_t expected)> on_progress;

  /// Once, last. `response` is null when no whole answer came: no connection, a time-out, a body
  /// cut short or over the limit. Its body may be moved from.
  std::function<void(HttpResponse* response)> on_complete;
};

/// Owns one request. Dropping or overwriting it aborts the request, so the callbacks may point to
/// whatever holds it. Main thread only; the transfer itself runs on another and no frame waits for
/// it. Connections are reused and certificates verified. Nothing is cached or decoded: a body is
/// the bytes that the server sent.
class HttpRequest {
 public:
  /// No request.
  HttpRequest() = default;
  HttpRequest(HttpRequest&&) noexcept = default;
  HttpRequest& operator=(HttpRequest other) noexcept;
  ~HttpRequest();

  /// Leaves at once. A URL that cannot be used fails like any other request, in a later frame.
  [[nodiscard]] static HttpRequest Send(HttpOptions options, HttpCallbacks callbacks);

  /// No callback follows. Does nothing when there is no request or it has completed.
  void Abort() noexcept;

  /// One of the last five from the moment of `on_complete` or `Abort`.
  HttpState State() const;

  class Call;

 private:
  std::shared_ptr<Call> call_;
};

}  // namespace platform
