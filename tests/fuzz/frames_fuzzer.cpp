/*
 * Cuts a byte stream into messages twice, in one piece and in random pieces, and requires the same
 * outcome. The first result is also compared with a plain reading of the stream, then its messages
 * go to the update manager, whose state must match what the first reply alone predicts. The cutter
 * and the manager live on between inputs, so each is reset before use.
 */
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "client/network/frame_cutter.h"
#include "client/network/little_endian.h"
#include "client/update/handshake_messages.h"
#include "tests/fuzz/harness.h"
#include "tests/support/login_server.h"
#include "tests/support/update_manager_test_peer.h"

// The first byte decides how the rest arrives from the login server. After a first byte of 255,
// zeros follow, enough for the longest frame.

namespace {

using fuzz::Require;
using platform::Bytes;
using platform::ByteView;
using QVLib::Network::FrameCutter;
using QVLib::Network::MessageData;

struct Cut {
  std::vector<std::pair<int32_t, Bytes>> messages;
  bool refused = false;

  bool operator==(const Cut&) const = default;
};

template <class PieceSize>
Cut CutInPieces(ByteView stream, PieceSize piece_size) {
  static FrameCutter cutter;
  cutter.Reset();
  // Set after the cutter exists, so that building it is not counted.
  const fuzz::HeapLimit limit(16 * 1024 + 32 * stream.size());
  Cut cut;
  const auto deliver = [&](MessageData message) {
    cut.messages.emplace_back(message.MsgId, std::move(message.MsgData));
  };
  while (!stream.empty() && !cut.refused) {
    const std::span<char> space = cutter.FreeSpace();
    Require(!space.empty(), "there is always room for more");
    // Piece sizes must be at least 1, or the loop would not advance.
    const size_t count = stream.copy(space.data(), std::min(space.size(), piece_size()));
    stream.remove_prefix(count);
    cut.refused = !cutter.OnDataReceived(count, deliver);
  }
  return cut;
}

// Rebuilds each message as a frame and strips it from the stream, so what remains is an unfinished
// frame or one to refuse.
void CheckAgainstStream(const Cut& cut, ByteView stream) {
  for (const auto& [id, body] : cut.messages) {
    const Bytes frame = support::Frame(id, body);
    Require(stream.starts_with(frame), "the messages are the stream's frames, in order");
    stream.remove_prefix(frame.size());
  }
  if (stream.size() < 8) return Require(!cut.refused, "only a whole header is refused");
  // The length field leaves out its own four bytes: a length of 4 gives the smallest frame, 8
  // bytes of header. Adding in size_t keeps the largest length from wrapping round on a 64-bit
  // platform.
  const size_t size = size_t{4} + QVLib::Network::FromLittleEndian<uint32_t>(stream);
  Require(cut.refused == (size < 8 || size > FrameCutter::BUFFER_SIZE),
          "exactly the impossible lengths are refused");
  Require(cut.refused || stream.size() < size, "no whole frame is held back");
}

void CheckHandshake(const Cut& cut) {
  auto& manager = ZR::UpdateManager::Instance();
  manager.Initialize();
  // A status left by the previous input would otherwise be read as this one's.
  manager.EventArgs() = {};
  const auto failed = [&] { return manager.EventArgs().Status == ZR::UpdateStatus::ERROR_OCCUR; };
  for (const auto& [id, body] : cut.messages) {
    if (!failed()) ZR::UpdateManagerTestPeer::Receive(id, body);
  }

  const auto first =
      std::find_if(cut.messages.begin(), cut.messages.end(), [](const auto& message) {
        return message.first == ServerResource::EMsgToCsfromLsReqResourseMsg;
      });
  ServerResource::ResReqResourseMsg reply;
  const bool answered = first != cut.messages.end();
  const bool accepted = answered && reply.ParseFromString(first->second) && reply.has_reqstatus() &&
                        reply.reqstatus().rccode() == 0;
  Require(failed() == (answered && !accepted), "the first reply decides the handshake");
  const bool names_root = accepted && reply.resresoursemsg_size() > 0;
  Require(manager.ServerPrimaryUrl() == (names_root ? reply.resresoursemsg(0) : ""),
          "only an accepted reply names a mirror");
}

}  // namespace

void fuzz::Run(ByteView input) {
  if (input.empty()) return;
  const google::protobuf::LogSilencer silence;
  const auto seed = static_cast<uint8_t>(input.front());
  Bytes stream(input.substr(1));
  if (seed == 255) stream.append(FrameCutter::BUFFER_SIZE, '\0');

  const Cut cut = CutInPieces(stream, [&] { return stream.size(); });
  CheckAgainstStream(cut, stream);

  std::minstd_rand random(seed);
  // Seed 0 gives pieces of one byte. For a stream of 4096 bytes seed 128 gives up to 1 + 512 =
  // 513.
  const size_t longest = 1 + stream.size() * seed / 1024;
  Require(CutInPieces(stream, [&]() -> size_t { return 1 + random() % longest; }) == cut,
          "cutting does not depend on how the bytes arrive");
  CheckHandshake(cut);
}
