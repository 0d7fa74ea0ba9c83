#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <span>
#include <string>

#include "platform/base/bytes.h"
#include "platform/base/descriptor.h"

namespace platform {

/// One outgoing TCP connection, used once. While it is connected one other thread may call
/// `IsConnected`, `HasInput`, `Read` and `Drop`; it must have stopped before `Close`. Unless its
/// comment says otherwise, an operation that fails throws `std::system_error`.
class TcpConnection {
 public:
  struct Settings {
    bool no_delay;
    bool keep_alive;
    std::chrono::milliseconds send_timeout;
    std::chrono::milliseconds receive_timeout;
  };

  TcpConnection();
  ~TcpConnection();

  /// Waits neither for the name lookup nor for the peer. Throws `std::invalid_argument` for an
  /// empty host or a number that is no port.
  void BeginConnect(const std::string& host, int port);

  /// Advances the attempt, which tries the host's addresses in turn, without waiting. True once it
  /// has ended; `IsConnected` then tells how.
  bool PollConnect();

  /// False again once `Read` has met the end of the input or an error, and after `Drop`.
  bool IsConnected() const { return connected_; }

  void Configure(const Settings& settings);

  /// Whether `Read` would return at once.
  bool HasInput() const;

  /// The number of bytes read; 0 when the link has ended, in whatever way, or at the time-out.
  size_t Read(std::span<char> buffer);

  /// Writes all of `bytes` within the send time-out. A failure may leave a part of them sent, so it
  /// ends the link; what has arrived can still be read.
  void Write(ByteView bytes);

  /// Ends the link in both directions. Never fails.
  void Drop();

  /// Also ends an attempt and releases the socket. Never fails.
  void Close();
  bool IsClosed() const { return closed_; }

 private:
  class Attempt;

  void SetOption(int level, int name, const auto& value);

  std::unique_ptr<Attempt> attempt_;
  Descriptor socket_;
  std::chrono::milliseconds send_timeout_{0};
  std::atomic<bool> connected_ = false;
  bool closed_ = false;
};

}  // namespace platform
