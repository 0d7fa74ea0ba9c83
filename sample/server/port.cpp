#include "sample/server/port.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace sample {
namespace {

void Check(int result, int port) {
  if (result == 0) return;
  const int error = errno;
  throw std::system_error(error, std::generic_category(), "port " + std::to_string(port));
}

}  // namespace

Port::Port(int number) : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
  if (number != 0) AllowRestart(socket_.Number());
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(number))};
  inet_pton(AF_INET, kLoopback, &address.sin_addr);
  socklen_t size = sizeof address;
  Check(bind(socket_.Number(), reinterpret_cast<sockaddr*>(&address), size), number);
  Check(getsockname(socket_.Number(), reinterpret_cast<sockaddr*>(&address), &size), number);
  number_ = ntohs(address.sin_port);
}

void Port::Listen() const { Check(listen(socket_.Number(), SOMAXCONN), number_); }

platform::Descriptor Port::Accept() const {
  return platform::Descriptor(accept(socket_.Number(), nullptr, nullptr));
}

void AllowRestart(int socket) {
  const int on = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

}  // namespace sample
