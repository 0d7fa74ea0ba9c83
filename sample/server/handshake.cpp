/*
 * Serves one login connection: it cuts the incoming bytes into messages and answers each resource
 * request with the mirror's root URL and the version. Other messages are ignored.
 */
#include "sample/server/handshake.h"

#include <sys/socket.h>

#include "client/network/byte_buffer.h"
#include "client/network/frame_cutter.h"
#include "client/update/handshake_messages.h"

namespace sample {
namespace {

namespace net = QVLib::Network;

platform::Bytes Reply(const std::string& root_url, const std::string& res_version) {
  ServerResource::ResReqResourseMsg reply;
  reply.mutable_reqstatus()->set_rccode(0);
  // The two texts are told apart by position only, the URL first.
  reply.add_resresoursemsg(root_url);
  reply.add_resresoursemsg(res_version);
  const platform::Bytes body = reply.SerializeAsString();

  net::ByteBuffer frame;
  // The length counts the message id but not itself: a body of 10 bytes gives 14.
  frame.WriteInt(static_cast<int32_t>(sizeof(int32_t) + body.size()));
  frame.WriteInt(ServerResource::EMsgToCsfromLsReqResourseMsg);
  frame.WriteBytes(body);
  return frame.ToBytes();
}

}  // namespace

void AnswerHandshake(platform::Descriptor connection, const std::string& root_url,
                     const std::string& res_version) {
  const auto answer = [&](const net::MessageData& message) {
    if (message.MsgId != ServerResource::EMsgToLsfromCsReqResourceMsg) return;
    const platform::Bytes reply = Reply(root_url, res_version);
    // Without MSG_NOSIGNAL, writing to a client that has closed would raise SIGPIPE, which by
    // default ends the whole server.
    send(connection.Number(), reply.data(), reply.size(), MSG_NOSIGNAL);
  };
  net::FrameCutter cutter;
  for (;;) {
    const std::span<char> space = cutter.FreeSpace();
    const ssize_t count = recv(connection.Number(), space.data(), space.size(), 0);
    // Zero means that the client closed, and a negative count is an error.
    if (count <= 0 || !cutter.OnDataReceived(count, answer)) return;
  }
}

}  // namespace sample
