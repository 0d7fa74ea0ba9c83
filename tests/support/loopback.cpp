/*
 * Runs a small TCP server for tests. One thread accepts connections and gives each a session with
 * its own thread, which runs the callback and then marks itself done by emptying its peer. The
 * mutex guards the session list and those marks. Shutting a socket down is what wakes a thread
 * blocked on it, so each stop does that first and joins afterwards.
 */
#include "tests/support/loopback.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>

namespace support {
namespace {

using platform::Descriptor;

void Check(bool succeeded, const char* step) {
  if (!succeeded) throw std::system_error(errno, std::generic_category(), step);
}

Descriptor NewSocket() { return Descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

sockaddr_in LoopbackAddress(int port) {
  return {.sin_family = AF_INET,
          .sin_port = htons(static_cast<uint16_t>(port)),
          .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

// Port 0 lets the kernel choose, and getsockname then tells which port it took.
int BindToFreePort(const Descriptor& socket) {
  sockaddr_in address = LoopbackAddress(0);
  socklen_t size = sizeof address;
  auto* const generic = reinterpret_cast<sockaddr*>(&address);
  Check(bind(socket.Number(), generic, size) == 0, "bind");
  Check(getsockname(socket.Number(), generic, &size) == 0, "getsockname");
  return ntohs(address.sin_port);
}

}  // namespace

bool Peer::Send(platform::ByteView bytes) const {
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, sending to a client that has gone would raise SIGPIPE and by default
    // end the test process.
    const ssize_t count = send(socket_.Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) bytes.remove_prefix(static_cast<size_t>(count));
  }
  return true;
}

bool Peer::ReceiveMore(platform::Bytes& received) const {
  char buffer[16 << 10];
  const ssize_t count = recv(socket_.Number(), buffer, sizeof buffer, 0);
  if (count > 0) received.append(buffer, static_cast<size_t>(count));
  // An interrupted call returns true with nothing added, so callers must look at what they hold
  // and not assume progress.
  return count > 0 || (count < 0 && errno == EINTR);
}

bool Peer::Pause(std::chrono::milliseconds time) const {
  // Only a hang-up or an error wakes the poll early; data that arrives does not cut the pause
  // short.
  pollfd watched{.fd = socket_.Number(), .events = POLLRDHUP};
  return poll(&watched, 1, static_cast<int>(time.count())) <= 0;
}

void Peer::Shutdown() const { shutdown(socket_.Number(), SHUT_RDWR); }

LoopbackServer::LoopbackServer(std::function<void(const Peer&)> serve)
    : serve_(std::move(serve)), listener_(NewSocket()) {
  port_ = BindToFreePort(listener_);
  Check(listen(listener_.Number(), SOMAXCONN) == 0, "listen");
  acceptor_ = std::thread(&LoopbackServer::Accept, this);
}

LoopbackServer::~LoopbackServer() {
  shutdown(listener_.Number(), SHUT_RDWR);
  // The acceptor ends before the sessions do, so none can be added after EndSessions has taken the
  // list.
  acceptor_.join();
  EndSessions();
}

void LoopbackServer::EndSessions() {
  std::list<Session> ending;
  {
    const std::lock_guard lock(mutex_);
    for (const Session& session : sessions_) {
      if (session.peer) session.peer->Shutdown();
    }
    // Moved whole, so that each thread still finds its session; one accepted from now on is not
    // waited for.
    ending.splice(ending.end(), sessions_);
  }
  // Joined without the lock, because each thread needs the mutex to finish.
  for (Session& session : ending) session.thread.join();
}

void LoopbackServer::Accept() {
  while (true) {
    Descriptor socket(accept4(listener_.Number(), nullptr, nullptr, SOCK_CLOEXEC));
    // That is how a listener answers that has been shut down.
    if (!socket && errno == EINVAL) return;
    if (socket) Open(std::move(socket));
  }
}

void LoopbackServer::Open(Descriptor socket) {
  const int on = 1;
  // Sends small pieces at once; otherwise the kernel could merge those that a test wants apart.
  setsockopt(socket.Number(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

  const std::lock_guard lock(mutex_);
  sessions_.remove_if([](Session& session) {
    // An empty peer is seen only after its thread has let go of the mutex, so this join cannot
    // deadlock.
    if (!session.peer) session.thread.join();
    return !session.peer;
  });
  Session& session = sessions_.emplace_back(Session{Peer(std::move(socket))});
  ++open_;
  ++accepted_;
  // The new thread cannot mark itself done until this lock is released, by which time
  // `session.thread` is set. The reference stays good because list nodes do not move, even when
  // spliced.
  session.thread = std::thread([this, &session] {
    serve_(*session.peer);
    const std::lock_guard ending(mutex_);
    session.peer.reset();
    --open_;
  });
}

DeadPort::DeadPort(Kind kind) : socket_(NewSocket()) {
  port_ = BindToFreePort(socket_);
  // A port that is bound but not listening refuses connections.
  if (kind == Kind::Refuses) return;
  // A listener whose queue is full ignores whoever comes next.
  Check(listen(socket_.Number(), 0) == 0, "listen");
  filler_ = NewSocket();
  const sockaddr_in address = LoopbackAddress(port_);
  Check(connect(filler_.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
        "connect");
  pollfd queued{.fd = socket_.Number(), .events = POLLIN};
  // Waits until the filler sits in the queue. Nothing accepts it, so it keeps its place as long as
  // this object lives.
  poll(&queued, 1, -1);
}

std::string DeadPort::Url() const { return LoopbackUrl(port_); }

std::string LoopbackUrl(int port) {
  return std::string("http://") + kLoopback + ":" + std::to_string(port);
}

}  // namespace support
