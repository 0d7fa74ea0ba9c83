/*
 * Opens a TCP connection without blocking the caller, then reads and writes on it with time-outs.
 * `BeginConnect` starts an attempt that looks up the host and dials its addresses one after
 * another; `PollConnect` moves it along and takes over the socket that succeeded. `Configure`
 * needs that socket and belongs before the first `Write`, whose time-out is zero until then. The
 * atomic `connected_` is what the reading thread and the owner share.
 */
#include "platform/net/tcp_connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <future>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace platform {
namespace {

using std::chrono::milliseconds;
using Addresses = std::shared_ptr<const addrinfo>;

// Null when there are none.
Addresses Resolve(const std::string& host, int port, int flags) {
  const addrinfo hints{.ai_flags = flags | AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) return nullptr;
  // The pointer owns the whole list, so an entry inside it is valid only while this pointer or a
  // copy lives.
  return {list, freeaddrinfo};
}

// A lookup cannot be interrupted, so it gets a thread that nobody has to wait for.
std::future<Addresses> ResolveAside(const std::string& host, int port) {
  // Host and port are captured by value, since the thread may outlive the caller. Unlike one from
  // `std::async`, this future does not wait in its destructor.
  std::packaged_task<Addresses()> lookup([=] { return Resolve(host, port, 0); });
  auto addresses = lookup.get_future();
  std::thread(std::move(lookup)).detach();
  return addresses;
}

// `poll` also reports errors and hang-ups that were not asked for, so a ready socket may be a
// failed one. With the default wait it returns at once.
bool IsReady(const Descriptor& socket, short events, milliseconds wait = {}) {
  pollfd watched{.fd = socket.Number(), .events = events};
  return poll(&watched, 1, static_cast<int>(wait.count())) > 0;
}

// Tells how a non-blocking connect ended, once the socket is writable. Reading `SO_ERROR` also
// clears it.
bool HasFailed(const Descriptor& socket) {
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(socket.Number(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0;
}

// Nothing when the address fails at once.
Descriptor Dial(const addrinfo& address) {
  Descriptor line(socket(address.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!line) return {};
  const bool failed = connect(line.Number(), address.ai_addr, address.ai_addrlen) != 0;
  return failed && errno != EINPROGRESS ? Descriptor() : std::move(line);
}

}  // namespace

// Goes through two phases: while `lookup_` is valid it waits for addresses, and after that
// `socket_` is the address being dialled. An empty `socket_` after the lookup means that no
// address is left.
class TcpConnection::Attempt {
 public:
  Attempt(const std::string& host, int port) {
    // A numeric address is parsed on the spot and needs no thread; only a real name goes to
    // `ResolveAside`.
    Adopt(Resolve(host, port, AI_NUMERICHOST));
    if (!addresses_) lookup_ = ResolveAside(host, port);
  }

  /// True once it has ended.
  bool Advance() {
    if (lookup_.valid()) {
      if (lookup_.wait_for(milliseconds(0)) != std::future_status::ready) return false;
      // `get` leaves the future invalid, so later calls go straight to the dialling.
      Adopt(lookup_.get());
    }
    // With two addresses of which the first is refused, one call notices the refusal, dials the
    // second and answers false while that is pending.
    while (socket_) {
      if (!IsReady(socket_, POLLOUT)) return false;
      if (!HasFailed(socket_)) break;
      DialNext();
    }
    return true;
  }

  /// After the end; nothing when every address has failed.
  Descriptor TakeSocket() { return std::move(socket_); }

 private:
  void Adopt(Addresses addresses) {
    addresses_ = std::move(addresses);
    next_ = addresses_.get();
    DialNext();
  }

  void DialNext() {
    // Drops the former socket first, then dials until an address does not fail at once. `next_`
    // moves on after a successful dial too, so it names the address to try after this one.
    for (socket_ = {}; next_ && !socket_; next_ = next_->ai_next) socket_ = Dial(*next_);
  }

  std::future<Addresses> lookup_;
  Addresses addresses_;
  const addrinfo* next_ = nullptr;
  Descriptor socket_;
};

// Defined here, like the destructor, because `unique_ptr` needs the complete `Attempt`, which the
// header only declares.
TcpConnection::TcpConnection() = default;

TcpConnection::~TcpConnection() = default;

void TcpConnection::BeginConnect(const std::string& host, int port) {
  if (host.empty()) throw std::invalid_argument("cannot connect: the address is empty");
  if (port < 0 || port > 65535) {
    throw std::invalid_argument("cannot connect: " + std::to_string(port) + " is not a port");
  }
  attempt_ = std::make_unique<Attempt>(host, port);
}

bool TcpConnection::PollConnect() {
  if (!attempt_) return true;
  if (!attempt_->Advance()) return false;
  socket_ = attempt_->TakeSocket();
  attempt_.reset();
  // Dialling needed a non-blocking socket, but `Read` relies on a blocking one, for which the
  // receive time-out works.
  int non_blocking = 0;
  connected_ = socket_ && ioctl(socket_.Number(), FIONBIO, &non_blocking) == 0;
  return true;
}

void TcpConnection::SetOption(int level, int name, const auto& value) {
  if (setsockopt(socket_.Number(), level, name, &value, sizeof value) == 0) return;
  throw std::system_error(errno, std::generic_category(), "cannot configure the connection");
}

void TcpConnection::Configure(const Settings& settings) {
  // These options take an `int`, so the `bool` is widened before `SetOption` passes its size.
  SetOption(IPPROTO_TCP, TCP_NODELAY, int{settings.no_delay});
  SetOption(SOL_SOCKET, SO_KEEPALIVE, int{settings.keep_alive});
  const auto wait = settings.receive_timeout.count();
  // 1500 ms becomes 1 s and 500000 µs. Zero means waiting without limit.
  SetOption(SOL_SOCKET, SO_RCVTIMEO, timeval{.tv_sec = wait / 1000, .tv_usec = wait % 1000 * 1000});
  // Kept here, since the socket's own would begin anew whenever the peer took a byte.
  send_timeout_ = settings.send_timeout;
}

bool TcpConnection::HasInput() const { return IsReady(socket_, POLLIN); }

size_t TcpConnection::Read(std::span<char> buffer) {
  // `recv` would answer 0 for an empty buffer, which would be mistaken for the end of the link.
  if (buffer.empty()) return 0;
  const ssize_t count = recv(socket_.Number(), buffer.data(), buffer.size(), 0);
  if (count > 0) return static_cast<size_t>(count);
  // A time-out (`EAGAIN`) or a signal (`EINTR`) leaves the link connected, so after a 0 the caller
  // can ask `IsConnected` which it was.
  if (count == 0 || (errno != EAGAIN && errno != EINTR)) connected_ = false;
  return 0;
}

void TcpConnection::Write(ByteView bytes) {
  // One deadline covers the whole text, however many partial sends it takes: if 4 of 10 bytes go
  // out, the next round sends the other 6 in the time that remains.
  const auto deadline = std::chrono::steady_clock::now() + send_timeout_;
  while (true) {
    const ssize_t count =
        send(socket_.Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    const int error = count < 0 && errno != EAGAIN && errno != EINTR ? errno : 0;
    if (count > 0) bytes.remove_prefix(static_cast<size_t>(count));
    if (bytes.empty()) return;

    // Rounded up, so that 0.4 ms left still waits 1 ms instead of counting as expired.
    const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (error || left.count() <= 0) {
      // It still counts as connected, until the reader has drained it.
      shutdown(socket_.Number(), SHUT_RDWR);
      throw std::system_error(error ? error : ETIMEDOUT, std::generic_category(), "cannot send");
    }
    IsReady(socket_, POLLOUT, left);
  }
}

// Wakes a thread that is blocked in `Read`. The descriptor stays open, so its number cannot pass
// to another file while that thread still uses it.
void TcpConnection::Drop() {
  // Its only failure is that the link has ended already.
  if (socket_) shutdown(socket_.Number(), SHUT_RDWR);
  connected_ = false;
}

void TcpConnection::Close() {
  Drop();
  // A lookup still under way runs to its end on its own thread, and its result is discarded.
  attempt_.reset();
  socket_ = {};
  closed_ = true;
}

}  // namespace platform
