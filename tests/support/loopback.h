#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/bytes.h"
#include "platform/base/descriptor.h"

namespace support {

inline constexpr const char* kLoopback = "127.0.0.1";

/// A server's end of one connection.
class Peer {
 public:
  explicit Peer(platform::Descriptor socket) : socket_(std::move(socket)) {}

  /// These are false once the client has gone or the server is stopping.
  bool Send(platform::ByteView bytes) const;
  bool ReceiveMore(platform::Bytes& received) const;
  bool Pause(std::chrono::milliseconds time) const;

  /// From any thread.
  void Shutdown() const;

 private:
  platform::Descriptor socket_;
};

/// Listens on a free loopback port and runs `serve` for each connection, on a thread of its own.
/// Child processes inherit none of its sockets.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::function<void(const Peer&)> serve);
  ~LoopbackServer();

  int Port() const { return port_; }

  /// The connections accepted so far, and those of them that are still being served.
  int Connections() const { return accepted_; }
  int OpenConnections() const { return open_; }

  /// Hangs up on every connection accepted so far and returns once their threads have ended, so
  /// that nothing of theirs is left running or held. It goes on listening.
  void EndSessions();

 private:
  struct Session {
    // Gone once it has been served.
    std::optional<Peer> peer;
    std::thread thread;
  };

  void Accept();
  void Open(platform::Descriptor socket);

  std::function<void(const Peer&)> serve_;
  int port_ = 0;
  platform::Descriptor listener_;
  std::atomic<int> accepted_ = 0;
  std::atomic<int> open_ = 0;
  std::mutex mutex_;
  std::list<Session> sessions_;
  std::thread acceptor_;
};

/// A loopback port at which no connection comes about.
class DeadPort {
 public:
  enum class Kind { Refuses, NeverAnswers };

  explicit DeadPort(Kind kind = Kind::Refuses);

  int Port() const { return port_; }
  std::string Url() const;

 private:
  int port_ = 0;
  platform::Descriptor socket_;
  platform::Descriptor filler_;
};

/// "http://127.0.0.1:PORT".
std::string LoopbackUrl(int port);

}  // namespace support
