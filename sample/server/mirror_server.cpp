#include "sample/server/mirror_server.h"

#include <fmt/core.h>

#include <chrono>
#include <thread>

#include "platform/base/files.h"
#include "platform/device/console.h"
#include "sample/server/port.h"

namespace sample {
namespace {

constexpr size_t kPieceSize = 32 << 10;

httplib::ContentProvider Paced(platform::Bytes content, unsigned kib_per_second) {
  return [content = std::move(content), kib_per_second](size_t offset, size_t length,
                                                        httplib::DataSink& sink) {
    if (offset >= content.size()) return false;
    length = std::min({length, content.size() - offset, kPieceSize});
    if (kib_per_second > 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(length / 1024.0 / kib_per_second));
    }
    return sink.write(content.data() + offset, length);
  };
}

}  // namespace

MirrorServer::MirrorServer(Site site, int port) : site_(std::move(site)), port_(port) {
  // The library's own options would let a second server share the port unnoticed.
  server_.set_socket_options(AllowRestart);
  server_.set_tcp_nodelay(true);
  server_.set_keep_alive_max_count(1000);
  // On iOS the client adds a suffix to the root.
  server_.Get("/sample(?:_iOS)?/(.+)",
              [this](const auto& request, auto& response) { Answer(request, response); });
  if (port == 0) {
    port_ = server_.bind_to_any_port(kLoopback);
  } else if (!server_.bind_to_port(kLoopback, port)) {
    port_ = -1;
  }
  if (port_ < 0) throw std::runtime_error(fmt::format("cannot listen on port {}", port));
}

std::string MirrorServer::RootUrl(int port) {
  return fmt::format("http://{}:{}/sample", kLoopback, port);
}

std::optional<platform::Bytes> MirrorServer::Find(const std::string& path) const {
  if (site_.overrides.contains(path)) return site_.overrides.at(path);
  const auto file = platform::ContainedPath(site_.folder, path);
  if (!file || !platform::FileExists(*file)) return std::nullopt;
  return platform::ReadFile(*file);
}

void MirrorServer::Answer(const httplib::Request& request, httplib::Response& response) const {
  const std::string path = request.matches[1];
  platform::Console::Info("GET " + path);
  auto content = Find(path);
  if (!content) {
    response.status = 404;
  } else if (!request.ranges.empty() && request.ranges.front().first >= std::ssize(*content)) {
    response.status = 416;
  } else if (const size_t size = content->size(); size > 0) {
    response.set_content_provider(size, "application/octet-stream",
                                  Paced(std::move(*content), site_.kib_per_second));
  }
}

}  // namespace sample
