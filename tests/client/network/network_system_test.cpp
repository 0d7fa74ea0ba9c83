/*
 * Drives the network client against real loopback servers and checks which events arrive, in what
 * order and with what text. The client's handlers turn each event into a line through Note, and
 * Await pumps Update until enough lines have come, then takes them all. A test may set on_event to
 * act from inside a handler. Events of an established link stay queued until Update, so tests that
 * delay it decide what is found together.
 */
#include "client/network/network_system.h"

#include <fmt/core.h>

#include <algorithm>

#include "client/core/qv_logger.h"
#include "client/update/handshake_messages.h"
#include "platform/base/files.h"
#include "tests/support/login_server.h"
#include "tests/support/sandbox.h"

namespace {

using namespace std::chrono_literals;
using support::Frame;
using support::kLoopback;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

// Code 100 marks the loss of an established link; a connection that never came about is reported
// with -1.
constexpr const char* kLost = "100 client disconnect unexpectedly";

class NetworkSystem : public support::Sandbox {
 protected:
  NetworkSystem() {
    QVLib::QVLogger::Instance().Init();
    Renew();
  }

  void Renew() {
    // The assignment destroys the previous client, which may be in the middle of its own Update
    // when a handler calls this.
    client = std::make_unique<QVLib::Network::NetworkSystem>();
    client->OnConnected += [this](auto&&...) { Note("connected"); };
    client->OnDisconnected +=
        [this](auto&, auto& e) { Note(fmt::format("{} {}", e.ErrorId, e.ErrorInfo)); };
    client->OnMessage += [this](int32_t id, auto& body) { Note(fmt::format("{}:{}", id, body)); };
  }

  void Connect(const std::string& host, int port) {
    client->Init(host, port);
    client->Connect();
  }

  void Open(int port) {
    Connect(kLoopback, port);
    ASSERT_THAT(Await(1), ElementsAre("connected"));
  }

  /// Pumps the client until `count` events have come, and takes them.
  support::Lines Await(size_t count) {
    EXPECT_TRUE(StepUntil([&] {
      // The test for null and for the count is repeated on every step, so no update runs once
      // enough events are there. A single update may still bring more than `count`.
      if (client && events.size() < count) client->Update();
      return events.size() >= count;
    }));
    return std::exchange(events, {});
  }

  void Ask() { client->SendMsg(11000, ServerResource::ReqNull()); }

  void Note(std::string event) {
    // Recorded before the hook runs, so an event whose hook throws or replaces the client is still
    // in the list.
    events.push_back(event);
    if (on_event) on_event(event);
  }

  support::LoginServer server;
  std::unique_ptr<QVLib::Network::NetworkSystem> client;
  support::Lines events;
  std::function<void(const std::string&)> on_event;
};

TEST_F(NetworkSystem, ConnectsByNameSendsAndReceivesSplitFrames) {
  server.Play({.reply = Frame(1, "hello") + Frame(2), .split = 6});
  Connect("localhost", server.Port());
  // Sent before the link is up, this request never reaches the server: Received below holds a
  // single 11000. The second Connect only logs that an attempt is already under way.
  Ask();
  client->Close();
  client->Connect();
  EXPECT_THAT(Await(1), ElementsAre("connected"));
  EXPECT_THAT(Infos(), ElementsAre("[DEFAULT]:already connected or connecting"));

  ServerResource::ReqStatus message;
  message.set_rccode(5);
  client->SendMsg(7, message);
  Ask();
  EXPECT_THAT(Await(4), ElementsAre("1:hello", "2:", "1:hello", "2:"));
  // Protobuf encodes field 1 with the value 5 as 08 05: the tag byte, then the varint.
  EXPECT_THAT(server.Received(), ElementsAre(Frame(7, "\x08\x05"), Frame(11000)));
}

TEST_F(NetworkSystem, AConnectThatFailsSaysHow) {
  // An empty host and a port one above the largest, 65535, fail within Connect itself, so the
  // event is there without an update.
  for (const auto& [host, port] : {std::pair("", 1), {kLoopback, 65536}}) {
    Connect(host, port);
    EXPECT_THAT(std::exchange(events, {}), ElementsAre(StartsWith("-1 cannot connect")));
  }

  const support::DeadPort refusing;
  Connect(kLoopback, refusing.Port());
  EXPECT_THAT(Await(1), ElementsAre("-1 client disconnect unexpectedly"));

  const support::DeadPort deaf(support::DeadPort::Kind::NeverAnswers);
  Connect(kLoopback, deaf.Port());
  // After this step the attempt is still pending; the time-out is reported only after one more.
  Step(1, 5);
  client->Update();
  EXPECT_THAT(events, IsEmpty());
  Step();
  client->Update();
  EXPECT_THAT(events, ElementsAre("-1 connection time out"));
  // One for each failed attempt: two bad addresses, one refusal, one time-out.
  EXPECT_THAT(LinesWith("[ERROR]:"), SizeIs(4));
}

TEST_F(NetworkSystem, WholeFramesAreDeliveredBeforeTheLinkIsReportedLost) {
  const platform::Bytes whole = Frame(1, "a") + Frame(2, "b");
  // Three ways to lose a link after two whole frames: a third frame cut after two bytes of its
  // body, a frame with the impossible length 0, and a plain close. Only the second is a parse
  // error, hence the single line at the end.
  const support::LoginServer::Script scripts[] = {
      {.reply = whole + Frame(3, "cut short").substr(0, 10), .close = true},
      {.reply = whole + std::string(8, '\0') + Frame(3)},
      {.reply = whole, .close = true}};
  for (const auto& script : scripts) {
    server.Play(script);
    Open(server.Port());
    Ask();
    // Without an update, so that the next one finds the messages and the loss together.
    ASSERT_TRUE(StepUntil([&] { return server.Connections() && !server.OpenConnections(); }));
    EXPECT_THAT(Await(3), ElementsAre("1:a", "2:b", kLost));
  }
  EXPECT_THAT(LinesWith("can't parse"), SizeIs(1));
}

TEST_F(NetworkSystem, ASendOnABrokenLinkThrowsAndLosesNoMessage) {
  server.Play({.reply = Frame(1, "bye"), .close = true});
  Open(server.Port());
  // The first sends after the peer has closed may still succeed, so the request is repeated until
  // one throws. The predicate returns false so that success never ends the loop.
  EXPECT_THROW((void)StepUntil([&] { return Ask(), false; }), std::system_error);
  EXPECT_THROW(Ask(), std::system_error);
  // No update ran since Open, so the message received before the break must still be waiting.
  EXPECT_THAT(Await(2), ElementsAre("1:bye", kLost));
}

TEST_F(NetworkSystem, ASendThatTimesOutEndsTheLink) {
  const support::LoopbackServer never_reads([](const support::Peer& peer) { peer.Pause(1min); });
  Open(never_reads.Port());
  ServerResource::ReqStatus large;
  // 32 MiB is meant to exceed what the socket buffers take while the peer reads nothing, so the
  // send blocks until it times out.
  large.set_param1(std::string(32 << 20, 'x'));
  EXPECT_THROW(client->SendMsg(1, large), std::system_error);
  EXPECT_THAT(Await(1), ElementsAre(kLost));
}

TEST_F(NetworkSystem, AHandlerMayCloseReconnectOrDestroyTheClient) {
  server.Play({.reply = Frame(1) + Frame(2), .close = true, .unasked = true});
  // Accepts and stays silent, so the second connection contributes nothing but its own
  // "connected".
  const support::LoopbackServer quiet([](const support::Peer& peer) { peer.Pause(1min); });
  const support::Lines sequence{"connected", "1:", "2:", kLost};

  for (size_t count = 1; count <= sequence.size(); ++count) {
    for (const bool destroy : {false, true}) {
      Renew();
      bool acted = false;
      on_event = [&](const std::string& event) {
        // The new link raises "connected" too, so without `acted` the case count = 1 would
        // reconnect again and again.
        if (event != sequence[count - 1] || std::exchange(acted, true)) return;
        destroy ? Renew() : client->Close();
        Connect(kLoopback, quiet.Port());
      };
      Connect(kLoopback, server.Port());
      // With count = 2 the list is "connected", "1:", "connected": the old link's "2:" and its
      // loss must not come through, now or in the update below.
      support::Lines expected(sequence.begin(), sequence.begin() + count);
      expected.push_back("connected");
      EXPECT_EQ(Await(count + 1), expected);
      client->Update();
      EXPECT_THAT(events, IsEmpty());
    }
  }
}

TEST_F(NetworkSystem, AHandlersExceptionCostsNoOtherEvent) {
  server.Play({.reply = Frame(1) + Frame(2), .close = true, .unasked = true});
  Open(server.Port());
  on_event = [](const std::string& event) {
    if (event == "1:") throw std::runtime_error("boom");
  };
  // The exception leaves Await before it takes the list, so "1:" is still there for the second
  // call, which adds the two remaining events.
  EXPECT_THROW(Await(3), std::runtime_error);
  EXPECT_THAT(Await(3), ElementsAre("1:", "2:", kLost));
}

TEST_F(NetworkSystem, AFloodWaitsForTheMainThreadInsteadOfFillingTheMemory) {
  const support::LoopbackServer flood([](const support::Peer& peer) {
    const platform::Bytes frame = Frame(1, std::string(1 << 20, 'x'));
    while (peer.Send(frame)) continue;
  });
  Open(flood.Port());
  std::this_thread::sleep_for(1s);
  client->Update();
  // The peer sends 1 MiB frames for a whole second, yet one update finds at most 20.
  EXPECT_LE(events.size(), 20);
  // The earlier events still count, so reaching 25 takes at least five more after the first batch.
  EXPECT_THAT(Await(25), SizeIs(testing::Ge(25)));
}

TEST_F(NetworkSystem, AThousandConnectionsLeaveNothingBehindAndCloseDoesNotWaitOutTheSleep) {
  // Counts the open descriptors and threads of this process, which include those of the test's
  // server. Both sides need time to wind down, so the final comparison is retried.
  const auto held = [] {
    return std::pair(platform::ListFolder("/proc/self/fd").size(),
                     platform::ListFolder("/proc/self/task").size());
  };
  const auto before = held();
  // A close that waited would never be quick, whereas a busy machine only makes some slow.
  std::vector<std::chrono::steady_clock::duration> times;
  for (int i = 1; i <= 1000; ++i) {
    Open(server.Port());
    const auto start = std::chrono::steady_clock::now();
    client->Close();
    times.push_back(std::chrono::steady_clock::now() - start);
  }
  EXPECT_GT(std::count_if(times.begin(), times.end(), [](auto time) { return time < 10ms; }), 100);
  EXPECT_TRUE(StepUntil([&] { return server.Connections() == 1000 && held() == before; }));
}

}  // namespace
