#pragma once

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/loopback.h"

namespace support {

/// How a mirror's answer departs from the right one: `{.status = 503}`, `{.cut_after = 1000}`.
struct Fault {
  /// Taken only by a request that asks for a range (true), or only by one that does not (false).
  std::optional<bool> for_range;

  /// This status in place of the file.
  int status = 0;

  /// A 302 to this URL.
  std::string redirect;

  /// Served in place of the file's content.
  std::optional<platform::Bytes> body;

  /// A 200 with the whole file, whatever range was asked for.
  bool ignore_range = false;

  /// A 206 from this byte, whatever range was asked for.
  std::optional<uint64_t> range_from;

  /// Not a byte until `Release`.
  bool silent = false;

  /// After this many bytes of the body, silence until `Release`.
  std::optional<uint64_t> hold_after;

  /// After this many bytes of the body, the connection is closed.
  std::optional<uint64_t> cut_after;

  /// The body goes in pieces of this size, with `pause` before each.
  size_t trickle = 0;
  std::chrono::milliseconds pause{1};

  /// No length is announced, and the body is followed by filler for ever.
  bool endless = false;

  /// No length is announced, and the connection is closed after the body, which tells its end; so
  /// a cut with `cut_after` looks to the client like the end of the answer.
  bool unannounced = false;
};

/// An HTTP server on loopback that serves files from memory, with ranges and kept connections. It
/// runs on threads of its own, so the client may be another process. Paths have no leading slash
/// and no escapes: "Bundles/a b".
class Mirror {
 public:
  static constexpr int kAlways = INT_MAX;

  struct Request {
    std::string method;
    std::string path;

    /// The header's value, "bytes=1000-"; empty without one.
    std::string range;
  };

  Mirror();

  /// The root, with no slash at its end, and a path below it.
  std::string Url() const { return LoopbackUrl(server_.Port()); }
  std::string Url(const std::string& path) const { return Url() + "/" + path; }

  /// Any other path is a 404.
  void Serve(const std::string& path, platform::Bytes content);
  void Remove(const std::string& path);

  /// For the next `times` requests, of one path or of any. A request takes the earliest fault that
  /// fits it, so faults can be queued; an empty one lets requests pass.
  void Misbehave(const std::string& path, Fault fault, int times = kAlways);
  void Misbehave(Fault fault, int times = kAlways);

  /// Forgets the faults.
  void Behave();

  /// Lets the answers go on that the requests so far are held in, or will be.
  void Release();

  /// In order of arrival. A request is listed before it is answered.
  std::vector<Request> Requests() const;
  std::vector<std::string> Paths() const;

  int Connections() const { return server_.Connections(); }
  int OpenConnections() const { return server_.OpenConnections(); }
  void EndSessions() { server_.EndSessions(); }

  /// Of bodies, as far as the sockets have taken them.
  uint64_t BytesSent() const { return bytes_sent_; }

 private:
  struct Rule {
    std::optional<std::string> path;
    Fault fault;
    int times;
  };
  struct Answer;

  void Converse(const Peer& peer);
  Answer Prepare(const Request& request);
  Fault TakeFault(const Request& request);
  bool Send(const Peer& peer, const Answer& answer);
  bool SendBody(const Peer& peer, platform::ByteView body, const Fault& fault);
  bool AwaitRelease(const Peer& peer, const Answer& answer) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const platform::Bytes>> files_;
  std::vector<Rule> rules_;
  std::vector<Request> requests_;
  std::atomic<size_t> released_ = 0;
  std::atomic<uint64_t> bytes_sent_ = 0;
  // Last, so that its threads end first.
  LoopbackServer server_;
};

}  // namespace support
