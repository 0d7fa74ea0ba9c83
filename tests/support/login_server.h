#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/loopback.h"

namespace support {

/// A message as it travels.
platform::Bytes Frame(int32_t id, platform::ByteView body = {});

/// The frame of a handshake reply. Its texts are the primary root and the resource version.
platform::Bytes HandshakeReply(const std::vector<std::string>& texts, int32_t code = 0,
                               const std::string& error_info = "");

/// A server on loopback that answers every frame by a script. It runs on threads of its own, so the
/// client may be another process.
class LoginServer {
 public:
  /// The empty script is silence.
  struct Script {
    /// Any bytes: frames, a part of one, or nonsense.
    platform::Bytes reply;

    /// Above 0, the reply goes in pieces of this size, so far apart that they are read one by one.
    size_t split = 0;

    /// Closes the connection straight after the reply.
    bool close = false;

    /// Plays on connecting, without waiting for a frame.
    bool unasked = false;
  };

  /// At first it accepts the handshake and names no root.
  LoginServer();

  std::string Host() const { return kLoopback; }
  int Port() const { return server_.Port(); }

  /// From now on.
  void Play(Script script);

  /// The whole frames received so far, over all connections.
  std::vector<platform::Bytes> Received() const;

  int Connections() const { return server_.Connections(); }
  int OpenConnections() const { return server_.OpenConnections(); }

 private:
  void Converse(const Peer& peer);
  Script CurrentScript() const;
  void Record(platform::Bytes frame);

  mutable std::mutex mutex_;
  Script script_;
  std::vector<platform::Bytes> received_;
  // Last, so that its threads end first.
  LoopbackServer server_;
};

}  // namespace support
