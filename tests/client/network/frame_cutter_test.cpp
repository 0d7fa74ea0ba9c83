/*
 * Feeds byte streams to the frame cutter in chosen portions and compares the frames it hands back.
 * Feed copies into the cutter's own free space, reports the count, and collects finished frames
 * until the cutter refuses the stream.
 */
#include "client/network/frame_cutter.h"

#include <climits>

#include "client/core/qv_logger.h"
#include "client/network/little_endian.h"
#include "tests/support/login_server.h"
#include "tests/support/sandbox.h"

namespace {

using support::Frame;
using testing::ElementsAre;

class FrameCutter : public support::Sandbox {
 protected:
  /// In reads of at most `piece` bytes.
  bool Feed(platform::ByteView bytes, size_t piece = SIZE_MAX) {
    const auto note = [&](const QVLib::Network::MessageData& message) {
      frames.push_back(Frame(message.MsgId, message.MsgData));
    };
    while (!bytes.empty()) {
      const auto space = cutter.FreeSpace();
      const size_t count = bytes.copy(space.data(), std::min(piece, space.size()));
      // A cutter without free space would otherwise keep this loop running forever.
      if (count == 0 || !cutter.OnDataReceived(count, note)) return false;
      bytes.remove_prefix(count);
    }
    return true;
  }

  QVLib::Network::FrameCutter cutter;
  std::vector<platform::Bytes> frames;
};

TEST_F(FrameCutter, YieldsTheSameFramesHoweverTheStreamIsCut) {
  const std::vector sent{Frame(1, "hello"), Frame(-2), Frame(3, "x")};
  const platform::Bytes stream = sent[0] + sent[1] + sent[2];
  // The cutter is not reset between rounds, so each round must leave it exactly at a frame
  // boundary.
  for (size_t piece = 1; piece <= stream.size(); ++piece) {
    ASSERT_TRUE(Feed(stream, piece));
    EXPECT_EQ(std::exchange(frames, {}), sent) << piece;
  }
}

TEST_F(FrameCutter, TakesTheLargestFrameThatFitsAndRefusesImpossibleLengths) {
  // The length field counts the four bytes of the id, hence the - 4: length 2,097,148 plus its own
  // four bytes makes 2,097,152.
  const std::vector sent{Frame(1), Frame(2, support::RandomBytes(2'097'148 - 4)), Frame(3)};
  ASSERT_TRUE(Feed(sent[0] + sent[1] + sent[2]));
  EXPECT_TRUE(std::exchange(frames, {}) == sent);

  QVLib::QVLogger::Instance().Init();
  for (const int32_t length : {INT_MIN, -1, 0, 3, 2'097'149, 2'097'153, INT_MAX}) {
    cutter.Reset();
    ClearConsole();
    // Frame(9).substr(4) drops the valid length, so id 9 follows the bad one and appears in the
    // log.
    EXPECT_FALSE(Feed(Frame(1) + QVLib::Network::ToLittleEndian(length) + Frame(9).substr(4)));
    EXPECT_THAT(std::exchange(frames, {}), ElementsAre(Frame(1)));
    EXPECT_THAT(Infos(),
                ElementsAre("[ERROR]:can't parse messagetype = 9len = " + std::to_string(length)));
  }
}

}  // namespace
