/*
 * Serves files from memory over HTTP and spoils answers on demand. For each request, Converse
 * parses the head, Prepare lists it and picks a fault and a file under the lock, and Send delivers
 * the answer without the lock. A held answer therefore blocks neither the test's calls nor other
 * connections. Releases work by counting: an answer goes on once its request's index is below
 * `released_`.
 */
#include "tests/support/mirror.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/base/text.h"

namespace support {
namespace {

using platform::Bytes;
using platform::ByteView;

std::string_view ReasonOf(int status) {
  static const std::map<int, std::string_view> kReasons{{200, "OK"},
                                                        {206, "Partial Content"},
                                                        {302, "Found"},
                                                        {304, "Not Modified"},
                                                        {403, "Forbidden"},
                                                        {404, "Not Found"},
                                                        {416, "Range Not Satisfiable"},
                                                        {500, "Internal Server Error"},
                                                        {503, "Service Unavailable"}};
  return kReasons.contains(status) ? kReasons.at(status) : "";
}

std::string Unescape(std::string_view path) {
  std::string plain;
  for (size_t i = 0; i < path.size(); ++i) {
    // "a%20b" becomes "a b". An escape that does not parse is kept as it stands, percent sign
    // included.
    const auto code =
        path[i] == '%' ? platform::ParseInteger<uint8_t>(path.substr(i + 1, 2), 16) : std::nullopt;
    plain += code ? static_cast<char>(*code) : path[i];
    if (code) i += 2;
  }
  return plain;
}

Mirror::Request ParseRequest(std::string_view head) {
  const auto lines = platform::Split(head, '\n');
  const auto words = platform::Split(lines[0], ' ');
  Mirror::Request request{.method = std::string(words[0])};
  // The target "/Bundles/a%20b" gives the path "Bundles/a b", the form in which files and rules
  // are keyed.
  if (words.size() > 1 && words[1].starts_with('/')) request.path = Unescape(words[1].substr(1));
  constexpr std::string_view kRange = "range:";
  for (const std::string_view line : lines) {
    if (!platform::ToLower(line).starts_with(kRange)) continue;
    request.range = platform::Trim(line.substr(kRange.size()));
  }
  return request;
}

// Of "bytes=1000-".
std::optional<uint64_t> FirstByte(std::string_view range) {
  constexpr std::string_view kUnit = "bytes=";
  if (!range.starts_with(kUnit) || !range.ends_with('-')) return std::nullopt;
  return platform::ParseInteger<uint64_t>(
      range.substr(kUnit.size(), range.size() - kUnit.size() - 1));
}

}  // namespace

// `body` is a view into `*file`. Sharing ownership of the file keeps those bytes alive when Serve
// or Remove changes the map during a slow answer, and keeps them in place when the answer itself
// is moved.
struct Mirror::Answer {
  size_t request_index = 0;
  bool head_only = false;
  Fault fault;
  int status = 200;
  std::string headers;
  std::shared_ptr<const Bytes> file;
  ByteView body;

  // The first case that fits wins: redirect, status, missing file, forced range, requested range.
  // A fault's body stands in for the file before that, so it turns even an unknown path into a
  // 200.
  void Compose(const Request& request) {
    if (fault.body) file = std::make_shared<const Bytes>(*fault.body);
    if (!fault.redirect.empty()) {
      status = 302;
      headers = fmt::format("Location: {}\r\n", fault.redirect);
    } else if (fault.status != 0) {
      status = fault.status;
      if (fault.body) body = *file;
    } else if (!file) {
      status = 404;
    } else if (fault.range_from) {
      ComposeFile(fault.range_from);
    } else {
      ComposeFile(fault.ignore_range ? std::nullopt : FirstByte(request.range));
    }
    // The length is that of the full body, even if `cut_after` will send less; that mismatch is
    // how a client can notice the cut. HEAD announces the same length as GET.
    const bool announced = !fault.endless && !fault.unannounced;
    headers += announced ? fmt::format("Content-Length: {}\r\n", body.size()) : "";
  }

  void ComposeFile(std::optional<uint64_t> first) {
    if (!fault.ignore_range) headers = "Accept-Ranges: bytes\r\n";
    if (!first) {
      body = *file;
    } else if (*first >= file->size()) {
      status = 416;
    } else {
      status = 206;
      body = ByteView(*file).substr(*first);
      headers +=
          fmt::format("Content-Range: bytes {}-{}/{}\r\n", *first, file->size() - 1, file->size());
    }
  }
};

Mirror::Mirror() : server_([this](const Peer& peer) { Converse(peer); }) {}

void Mirror::Serve(const std::string& path, Bytes content) {
  const std::lock_guard lock(mutex_);
  files_[path] = std::make_shared<const Bytes>(std::move(content));
}

void Mirror::Remove(const std::string& path) {
  const std::lock_guard lock(mutex_);
  files_.erase(path);
}

void Mirror::Misbehave(const std::string& path, Fault fault, int times) {
  const std::lock_guard lock(mutex_);
  rules_.push_back({path, std::move(fault), times});
}

void Mirror::Misbehave(Fault fault, int times) {
  const std::lock_guard lock(mutex_);
  rules_.push_back({std::nullopt, std::move(fault), times});
}

void Mirror::Behave() {
  const std::lock_guard lock(mutex_);
  rules_.clear();
}

void Mirror::Release() {
  const std::lock_guard lock(mutex_);
  // After three requests this is 3, which frees indexes 0 to 2, even if one of them has yet to
  // reach its hold. The fourth request waits for another call.
  released_ = requests_.size();
}

std::vector<Mirror::Request> Mirror::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> Mirror::Paths() const {
  std::vector<std::string> paths;
  for (const Request& request : Requests()) paths.push_back(request.path);
  return paths;
}

void Mirror::Converse(const Peer& peer) {
  constexpr std::string_view kEndOfHead = "\r\n\r\n";
  Bytes input;
  while (peer.ReceiveMore(input)) {
    const size_t end = input.find(kEndOfHead);
    // The head may arrive in several reads, so the input is kept and searched again.
    if (end == input.npos) continue;
    const Request request = ParseRequest(ByteView(input).substr(0, end));
    input.erase(0, end + kEndOfHead.size());
    if (!Send(peer, Prepare(request))) return;
  }
}

Mirror::Answer Mirror::Prepare(const Request& request) {
  const std::lock_guard lock(mutex_);
  // The index is taken before the request is appended, under the same lock, so it is the request's
  // own place in the list.
  Answer answer{.request_index = requests_.size(),
                .head_only = request.method == "HEAD",
                .fault = TakeFault(request)};
  requests_.push_back(request);
  if (files_.contains(request.path)) answer.file = files_.at(request.path);
  answer.Compose(request);
  return answer;
}

Fault Mirror::TakeFault(const Request& request) {
  const bool ranged = !request.range.empty();
  for (Rule& rule : rules_) {
    // A rule without a path, or without `for_range`, is compared with the request's own value and
    // so fits. Used-up rules stay in the list and are passed over.
    if (rule.times <= 0 || rule.path.value_or(request.path) != request.path ||
        rule.fault.for_range.value_or(ranged) != ranged) {
      continue;
    }
    --rule.times;
    return rule.fault;
  }
  return {};
}

// False when the connection is to end.
bool Mirror::Send(const Peer& peer, const Answer& answer) {
  const Fault& fault = answer.fault;
  if (fault.silent && !AwaitRelease(peer, answer)) return false;
  const std::string head = fmt::format("HTTP/1.1 {} {}\r\n{}\r\n", answer.status,
                                       ReasonOf(answer.status), answer.headers);
  if (!peer.Send(head)) return false;
  // HEAD stops here, so faults that act on the body do not touch it and the connection stays open.
  if (answer.head_only) return true;

  // The cut comes first and the hold counts within what is left: with 10 bytes, a cut at 8 and a
  // hold at 3, the client gets 3, waits, gets 5 more and is cut off. A cut beyond the end sends
  // everything but still closes.
  ByteView body = answer.body.substr(0, fault.cut_after.value_or(ByteView::npos));
  if (fault.hold_after) {
    const ByteView before = body.substr(0, *fault.hold_after);
    if (!SendBody(peer, before, fault) || !AwaitRelease(peer, answer)) return false;
    body.remove_prefix(before.size());
  }
  if (!SendBody(peer, body, fault) || fault.cut_after || fault.unannounced) return false;
  if (!fault.endless) return true;

  const Bytes filler(64 << 10, '.');
  while (SendBody(peer, filler, fault)) continue;
  return false;
}

bool Mirror::SendBody(const Peer& peer, ByteView body, const Fault& fault) {
  while (!body.empty()) {
    // Even without a trickle the body goes in pieces, so `bytes_sent_` grows while a large file is
    // under way.
    const ByteView piece = body.substr(0, fault.trickle > 0 ? fault.trickle : 256 << 10);
    if ((fault.trickle > 0 && !peer.Pause(fault.pause)) || !peer.Send(piece)) return false;
    bytes_sent_ += piece.size();
    body.remove_prefix(piece.size());
  }
  return true;
}

bool Mirror::AwaitRelease(const Peer& peer, const Answer& answer) const {
  while (answer.request_index >= released_) {
    // The short pause also notices a hang-up, so a held thread can end without a release.
    if (!peer.Pause(std::chrono::milliseconds(2))) return false;
  }
  return true;
}

}  // namespace support
