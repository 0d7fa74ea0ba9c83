#pragma once

#include <httplib.h>

#include <map>
#include <optional>
#include <string>

#include "platform/base/bytes.h"

namespace sample {

/// Serves a mirror's folder over HTTP on loopback, with ranges, and writes each request to the
/// console as "GET PATH".
class MirrorServer {
 public:
  struct Site {
    std::string folder;
    /// Served in place of the folder's files of these paths.
    std::map<std::string, platform::Bytes> overrides;
    /// For each answer; 0 is no limit.
    unsigned kib_per_second = 0;
  };

  /// Port 0 takes a free one. Throws `std::runtime_error` when the port is in use.
  MirrorServer(Site site, int port);

  static std::string RootUrl(int port);

  int Port() const { return port_; }

  /// Until the process ends. Requests that come earlier wait.
  void Serve() { server_.listen_after_bind(); }

 private:
  std::optional<platform::Bytes> Find(const std::string& path) const;
  void Answer(const httplib::Request& request, httplib::Response& response) const;

  const Site site_;
  httplib::Server server_;
  int port_;
};

}  // namespace sample
