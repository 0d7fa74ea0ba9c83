#pragma once

#include "platform/base/descriptor.h"

namespace sample {

inline constexpr const char* kLoopback = "127.0.0.1";

/// A TCP port on loopback. Until `Listen` it refuses connections, and nobody else can have it.
class Port {
 public:
  /// 0 takes a free one. Throws `std::system_error` when the port is in use.
  explicit Port(int number);

  int Number() const { return number_; }

  void Listen() const;

  /// Waits for the next connection; none when that failed.
  platform::Descriptor Accept() const;

 private:
  platform::Descriptor socket_;
  int number_ = 0;
};

/// Lets a server that is started again have its port back at once.
void AllowRestart(int socket);

}  // namespace sample
