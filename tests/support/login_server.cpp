/*
 * Plays a scripted login server. Each connection's thread gathers bytes, cuts them into
 * length-prefixed frames, records each one and then performs the current script. The script and
 * the record are shared with the test's thread under one mutex, which is not held while sending.
 */
#include "tests/support/login_server.h"

#include "client/network/little_endian.h"
#include "client/update/handshake_messages.h"

namespace support {
namespace {

using platform::Bytes;
using platform::ByteView;
using QVLib::Network::FromLittleEndian;
using QVLib::Network::ToLittleEndian;

// Longer than the client's receive thread sleeps.
constexpr std::chrono::milliseconds kSplitPause(40);

// False when the connection is to end.
bool Perform(const Peer& peer, const LoginServer::Script& script) {
  // A reply of 10 bytes with a split of 4 goes as 4, 4 and 2, with a pause between pieces but none
  // after the last. An empty reply sends nothing, yet `close` still counts.
  for (ByteView rest = script.reply; !rest.empty();) {
    const ByteView piece = rest.substr(0, script.split > 0 ? script.split : rest.size());
    rest.remove_prefix(piece.size());
    if (!peer.Send(piece) || (!rest.empty() && !peer.Pause(kSplitPause))) return false;
  }
  return !script.close;
}

// The prefix counts what follows it, so a 6-byte body has the prefix 10 and a frame of 14 bytes.
// An incomplete frame stays in the input until more arrives.
std::optional<Bytes> TakeFrame(Bytes& input) {
  if (input.size() < 4) return std::nullopt;
  const size_t size = size_t{4} + FromLittleEndian<uint32_t>(input);
  if (input.size() < size) return std::nullopt;
  Bytes frame = input.substr(0, size);
  input.erase(0, size);
  return frame;
}

}  // namespace

Bytes Frame(int32_t id, ByteView body) {
  return (ToLittleEndian(static_cast<int32_t>(4 + body.size())) + ToLittleEndian(id)).append(body);
}

Bytes HandshakeReply(const std::vector<std::string>& texts, int32_t code,
                     const std::string& error_info) {
  ServerResource::ResReqResourseMsg reply;
  reply.mutable_reqstatus()->set_rccode(code);
  reply.mutable_reqstatus()->set_errorinfo(error_info);
  for (const std::string& text : texts) reply.add_resresoursemsg(text);
  return Frame(ServerResource::EMsgToCsfromLsReqResourseMsg, reply.SerializeAsString());
}

// The server is built after the mutex and the script, as a connection may call Converse at once.
LoginServer::LoginServer()
    : script_{.reply = HandshakeReply({})}, server_([this](const Peer& peer) { Converse(peer); }) {}

void LoginServer::Play(Script script) {
  const std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

std::vector<Bytes> LoginServer::Received() const {
  const std::lock_guard lock(mutex_);
  return received_;
}

void LoginServer::Converse(const Peer& peer) {
  if (const Script script = CurrentScript(); script.unasked && !Perform(peer, script)) return;
  Bytes input;
  while (peer.ReceiveMore(input)) {
    while (auto frame = TakeFrame(input)) {
      // Read before the frame is listed, so that a test may change it as soon as it sees that.
      const Script script = CurrentScript();
      Record(std::move(*frame));
      // An unasked script was played on connecting, so later frames are recorded without a reply.
      if (!script.unasked && !Perform(peer, script)) return;
    }
  }
}

LoginServer::Script LoginServer::CurrentScript() const {
  const std::lock_guard lock(mutex_);
  return script_;
}

void LoginServer::Record(Bytes frame) {
  const std::lock_guard lock(mutex_);
  received_.push_back(std::move(frame));
}

}  // namespace support
