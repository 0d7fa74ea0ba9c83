/*
 * Runs HTTP requests against servers on this machine and checks what they report. A request
 * proceeds without frames once it is sent, but its callbacks run only while a frame is stepped.
 * Many tests use this split: they wait on the server's counters without a frame, then step to
 * collect the results. Exchange records what one request reports, the fixture owns the exchanges,
 * and faults set on the mirror or raw loopback servers produce the unusual answers.
 */
#include "platform/net/http_request.h"

#include <fmt/core.h>

#include <deque>
#include <thread>

#include "platform/net/http_mailbox.h"
#include "tests/support/mirror.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace {

using namespace std::chrono_literals;
using platform::Bytes;
using platform::HttpOptions;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::HttpState;
using testing::IsEmpty;
using testing::SizeIs;

constexpr size_t kFragment = 128 << 10;

/// A request and all that it has reported.
struct Exchange {
  // The callbacks capture `this`, so an Exchange has to stay at the address where it was built.
  explicit Exchange(HttpOptions options) {
    request = HttpRequest::Send(
        std::move(options),
        {.on_fragment =
             [this](const HttpResponse& head, platform::ByteView fragment) {
               // `streamed` is still empty only before the first fragment, so later heads do not
               // overwrite this one.
               if (streamed.empty()) first_head = head;
               streamed += fragment;
               largest_fragment = std::max(largest_fragment, fragment.size());
             },
         .on_progress = [this](uint64_t now, uint64_t all) { progress.emplace_back(now, all); },
         .on_complete =
             [this](HttpResponse* answer) {
               // A null answer means failure and leaves `response` empty. The calls are counted so
               // that a second completion would be noticed.
               ++completions;
               if (answer) response = std::move(*answer);
             }});
  }

  HttpRequest request;
  HttpResponse first_head;
  Bytes streamed;
  size_t largest_fragment = 0;
  std::vector<std::pair<uint64_t, uint64_t>> progress;
  std::optional<HttpResponse> response;
  int completions = 0;
};

class Http : public support::Sandbox {
 protected:
  Http() { mirror.Serve("file", content); }

  Exchange& Send(HttpOptions options) { return exchanges_.emplace_back(std::move(options)); }

  // Steps frames until the request has completed. A failure is recorded with EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  static Exchange& Finish(Exchange& exchange) {
    EXPECT_TRUE(StepUntil([&] { return exchange.completions > 0; }));
    return exchange;
  }

  Exchange& Fetch(HttpOptions options) { return Finish(Send(std::move(options))); }

  /// Without running a frame.
  static void AwaitOutsideFrames(const std::function<bool()>& done) {
    // Gives up after 60,000 sleeps of a millisecond, so after a minute or somewhat more. The
    // ASSERT below leaves only this helper; the calling test goes on.
    for (int i = 0; i < 60'000 && !done(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(done());
  }

  const Bytes content = support::RandomBytes(300'000);
  support::Mirror mirror;
  // Built from `mirror`, so it must be declared after it.
  const std::string url = mirror.Url("file");

 private:
  // A deque does not move its elements when it grows at the end, so the references handed out and
  // the `this` in the callbacks stay valid. Being declared last, it is destroyed first, while the
  // mirror still runs.
  std::deque<Exchange> exchanges_;
};

TEST_F(Http, LeavesWithoutAFrameAndReportsOnlyInOne) {
  EXPECT_EQ(HttpRequest().State(), HttpState::Initial);
  Exchange& exchange = Send({.url = url});
  AwaitOutsideFrames([&] { return mirror.BytesSent() == content.size(); });
  // The whole body has been sent, but without a frame the request neither completes nor shows
  // progress.
  EXPECT_EQ(exchange.request.State(), HttpState::Processing);
  EXPECT_THAT(exchange.progress, IsEmpty());

  Finish(exchange);
  // Further frames, in which a second completion would show up.
  Step(3);
  EXPECT_EQ(exchange.completions, 1);
  EXPECT_EQ(exchange.request.State(), HttpState::Finished);
  EXPECT_TRUE(exchange.response.value().body == content);
  EXPECT_THAT(exchange.progress.back(), testing::Pair(content.size(), content.size()));
}

TEST_F(Http, OneConnectionServesRequestsInTurn) {
  mirror.Serve("a b/汉字.ab", "odd name");
  mirror.Misbehave("moved", {.redirect = url});

  EXPECT_EQ(Fetch({.url = mirror.Url("a b/汉字.ab")}).response.value().body, "odd name");
  // A path that is escaped already must not be escaped again: both spellings name the same file.
  EXPECT_EQ(Fetch({.url = mirror.Url("a%20b/汉字.ab")}).response.value().body, "odd name");

  const HttpResponse moved = Fetch({.url = mirror.Url("moved")}).response.value();
  EXPECT_TRUE(moved.body == content);
  // The headers are those of the final answer, with nothing left from the redirect.
  EXPECT_EQ(moved.Header("Location"), std::nullopt);

  const HttpResponse head = Fetch({.url = url, .head_only = true}).response.value();
  EXPECT_EQ(head.Header("ACCEPT-Ranges"), "bytes");
  EXPECT_EQ(head.body, "");
  // The redirect turns one fetch into two requests, so five requests have shared this connection.
  EXPECT_EQ(mirror.Connections(), 1);
}

TEST_F(Http, AConnectionThatTheServerHasEndedIsReplaced) {
  Fetch({.url = url});
  mirror.EndSessions();
  EXPECT_TRUE(Fetch({.url = url}).response.value().body == content);
  EXPECT_EQ(mirror.Connections(), 2);

  // The fault applies to one request, so the last fetch below is answered normally.
  mirror.Misbehave({.hold_after = 1000}, 1);
  Exchange& held = Send({.url = url});
  // Two whole bodies and 1000 bytes of the third make 601,000. The answer has begun by then, so
  // losing the connection is an error, unlike the idle connection above, which is quietly
  // replaced.
  AwaitOutsideFrames([&] { return mirror.BytesSent() == 2 * content.size() + 1000; });
  mirror.EndSessions();
  EXPECT_EQ(mirror.OpenConnections(), 0);
  EXPECT_EQ(Finish(held).request.State(), HttpState::Error);
  EXPECT_TRUE(Fetch({.url = url}).response.value().body == content);
}

TEST_F(Http, AnyStatusIsAnAnswerAndAnErrorsBodyIsNotWaitedFor) {
  // The endless and the held bodies never finish, so these fetches can complete only if the client
  // stops at the status. For 299 and 300 the number itself serves as the reason.
  const struct {
    support::Fault fault;
    bool success;
    const char* reason;
  } cases[] = {{{.status = 304}, true, "Not Modified"},
               {{.status = 299}, true, "299"},
               {{.status = 300, .endless = true}, false, "300"},
               {{.status = 503, .endless = true}, false, "Service Unavailable"},
               {{.status = 404, .body = "page", .hold_after = 0}, false, "Not Found"}};
  for (const auto& [fault, success, reason] : cases) {
    // Size 0 collects the body in the response and any other size streams it; an error's body must
    // appear in neither place.
    for (const size_t fragment_size : {size_t{0}, kFragment}) {
      SCOPED_TRACE(reason);
      mirror.Misbehave(fault, 1);
      const Exchange& exchange = Fetch({.url = url, .fragment_size = fragment_size});
      EXPECT_EQ(exchange.response.value().IsSuccess(), success);
      EXPECT_EQ(exchange.response->reason, reason);
      EXPECT_EQ(exchange.response->body + exchange.streamed, "");
      EXPECT_THAT(exchange.progress, IsEmpty());
    }
  }
}

TEST_F(Http, WhatIsNoWholeAnswerFails) {
  // The file exists, so a request for it cannot fail merely because there is nothing to read.
  support::WriteFile(Data("secret"), "secret");
  const support::DeadPort refusing;
  const support::LoopbackServer other_protocol([](const auto&) {});
  const std::string ftp = "ftp://127.0.0.1:" + std::to_string(other_protocol.Port()) + "/a";
  // Sends interim answers without end, so a final status never comes. The loop stops when a send
  // fails.
  const support::LoopbackServer endless_headers([](const support::Peer& peer) {
    while (peer.Send("HTTP/1.1 100 Continue\r\nFiller: ................\r\n\r\n")) continue;
  });
  mirror.Misbehave("to-file", {.redirect = "file://" + Data("secret")});
  mirror.Misbehave("to-ftp", {.redirect = ftp});
  mirror.Misbehave("loop", {.redirect = mirror.Url("loop")});
  // Only the last byte is missing, and even that must not pass for an answer.
  mirror.Misbehave("cut", {.body = content, .cut_after = content.size() - 1});
  mirror.Misbehave("endless", {.body = "", .endless = true});

  const HttpOptions cases[] = {{.url = ""},
                               {.url = "/file"},
                               {.url = refusing.Url()},
                               {.url = "file://" + Data("secret")},
                               {.url = ftp},
                               {.url = support::LoopbackUrl(endless_headers.Port())},
                               {.url = mirror.Url("to-file")},
                               {.url = mirror.Url("to-ftp")},
                               {.url = mirror.Url("loop")},
                               {.url = mirror.Url("cut")},
                               {.url = mirror.Url("endless"), .body_limit = 1 << 20},
                               {.url = url, .body_limit = content.size() - 1}};
  for (const HttpOptions& options : cases) {
    const Exchange& exchange = Fetch(options);
    EXPECT_FALSE(exchange.response) << options.url;
    EXPECT_EQ(exchange.request.State(), HttpState::Error) << options.url;
  }
  // Neither the direct ftp address nor the redirect to it may open a connection.
  EXPECT_EQ(other_protocol.Connections(), 0);
  // The limit is inclusive: 299,999 bytes refused this body in the table above, 300,000 let it
  // through.
  EXPECT_TRUE(Fetch({.url = url, .body_limit = content.size()}).response);
}

TEST_F(Http, AnUntrustedCertificateIsRefused) {
  // The certificate is signed with its own new key, so no known authority vouches for it.
  support::Process maker({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj",
                          "/CN=127.0.0.1", "-keyout", Data("key"), "-out", Data("cert")});
  ASSERT_EQ(maker.Wait(), 0);
  // Port 0 lets the system choose a free port, which is then read from the server's output.
  const support::Process server({"openssl", "s_server", "-www", "-accept", "127.0.0.1:0", "-key",
                                 Data("key"), "-cert", Data("cert")});
  std::string address;
  ASSERT_TRUE(StepUntil([&] {
    address = server.Output();
    // Until the address is printed, find returns npos and the whole text is erased, so the wait
    // goes on. The newline at the end shows that the port has been printed in full.
    address.erase(0, address.find("127.0.0.1"));
    return address.ends_with('\n');
  }));
  address.pop_back();

  EXPECT_FALSE(Fetch({.url = "https://" + address}).response);
  EXPECT_THAT(LinesWith("certificate"), SizeIs(1));
}

TEST_F(Http, TimeOutsTellNoConnectionFromSilence) {
  const support::DeadPort deaf(support::DeadPort::Kind::NeverAnswers);
  // The request time-out is far shorter than the one for connecting, yet the result is
  // ConnectionTimedOut: the request time-out does not run before there is a connection.
  EXPECT_EQ(
      Fetch({.url = deaf.Url(), .connect_timeout = 200ms, .request_timeout = 1ms}).request.State(),
      HttpState::ConnectionTimedOut);
  mirror.Misbehave({.silent = true});
  EXPECT_EQ(Fetch({.url = url, .request_timeout = 100ms}).request.State(), HttpState::TimedOut);
}

TEST_F(Http, ASlowBodyMayTakeLongerThanTheTimeOut) {
  // A hundred pieces of 3000 bytes with 25 ms between them take about 2.5 seconds, longer than the
  // time-out of 2 seconds.
  mirror.Misbehave({.trickle = content.size() / 100, .pause = 25ms});
  const Exchange& exchange = Fetch({.url = url, .request_timeout = 2s});
  EXPECT_TRUE(exchange.response.value().body == content);
}

// The time-out is for each KiB: a trickle that brings less counts as silence, a slower link than
// the time-out would suggest does not. Here 1 KiB in 400 ms, which is 2.5 KiB a second.
TEST_F(Http, ATrickleUnderAKiBATimeOutIsSilence) {
  mirror.Serve("small", content.substr(0, 20'000));
  // At 300 bytes every 50 ms a KiB takes about 170 ms, well within the 400 ms, though the whole
  // body needs over three seconds. At 40 bytes a KiB takes 1.28 seconds, which is too slow.
  const std::tuple<const char*, support::Fault, HttpState> cases[] = {
      {"6 KB a second", {.trickle = 300, .pause = 50ms}, HttpState::Finished},
      {"800 bytes a second", {.trickle = 40, .pause = 50ms}, HttpState::TimedOut},
      {"a byte at a time", {.trickle = 1, .pause = 50ms}, HttpState::TimedOut},
  };
  for (const auto& [what, fault, state] : cases) {
    SCOPED_TRACE(what);
    mirror.Misbehave(fault, 1);
    const auto start = std::chrono::steady_clock::now();
    const Exchange& exchange = Fetch({.url = mirror.Url("small"), .request_timeout = 400ms});
    EXPECT_EQ(exchange.request.State(), state);
    if (state == HttpState::TimedOut) {
      // At 800 bytes a second the body would take 25 seconds, so the request must have been given
      // up early.
      EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    }
  }
}

TEST_F(Http, AStreamShowsItsStatusAndRangeWithTheFirstFragment) {
  const Exchange& resumed = Fetch({.url = url, .range_start = 1000, .fragment_size = 4096});
  EXPECT_EQ(resumed.first_head.status, 206);
  EXPECT_EQ(resumed.first_head.RangeStart(), 1000);
  EXPECT_TRUE(resumed.streamed == content.substr(1000));
  EXPECT_EQ(resumed.largest_fragment, 4096);
  // Progress counts only what this request fetches: 300,000 - 1000 bytes.
  EXPECT_THAT(resumed.progress.back(), testing::Pair(299'000, 299'000));

  mirror.Misbehave({.ignore_range = true});
  // This start, 5,368,709,120, does not fit into 32 bits, so a narrower type on the way would
  // change the header.
  const Exchange& whole = Fetch({.url = url, .range_start = 5ull << 30, .fragment_size = 4096});
  EXPECT_EQ(mirror.Requests().back().range, "bytes=5368709120-");
  EXPECT_EQ(whole.first_head.status, 200);
  // With status 200 the body begins at byte 0 in spite of the range asked for. The missing range
  // start is how a caller can tell.
  EXPECT_EQ(whole.first_head.RangeStart(), std::nullopt);
  EXPECT_TRUE(whole.streamed == content);
}

TEST(HttpResponse, ReadsOnlyAWellFormedRangeStart) {
  // A total of `*` is accepted, but there must be a start, it must be a plain number, and the unit
  // must be bytes.
  const std::pair<const char*, std::optional<uint64_t>> cases[] = {
      {"bytes 5368709120-5368709129/*", 5ull << 30},
      {"bytes */100", std::nullopt},
      {"bytes -5-9/10", std::nullopt},
      {"items 1-2/3", std::nullopt}};
  for (const auto& [text, start] : cases) {
    const HttpResponse response{.headers = {{"content-range", text}}};
    EXPECT_EQ(response.RangeStart(), start) << text;
  }
}

TEST_F(Http, WhatCameBeforeACutOrASilenceIsStillDelivered) {
  for (const auto& [fault, state] : {std::pair(support::Fault{.cut_after = 5000}, HttpState::Error),
                                     {{.hold_after = 5000}, HttpState::TimedOut}}) {
    mirror.Misbehave(fault, 1);
    // Taken before sending: the count of open connections may also be zero before the new one
    // exists, and the wait below would then end too early.
    const int connections = mirror.Connections();
    Exchange& exchange = Send({.url = url, .request_timeout = 2s, .fragment_size = kFragment});
    AwaitOutsideFrames(
        [&] { return mirror.Connections() > connections && mirror.OpenConnections() == 0; });
    EXPECT_FALSE(Finish(exchange).response);
    EXPECT_EQ(exchange.request.State(), state);
    // 5000 bytes are less than one fragment of 131,072, so they are still held back when the
    // transfer ends. They must be delivered before the failure is reported.
    EXPECT_TRUE(exchange.streamed == content.substr(0, 5000));
  }
}

TEST_F(Http, AStreamWaitsForSlowFramesInBoundedMemoryAndDoesNotTimeOut) {
  Bytes large;
  while (large.size() < 60 << 20) large += content;
  mirror.Serve("large", large);
  Exchange& exchange =
      Send({.url = mirror.Url("large"), .request_timeout = 2s, .fragment_size = kFragment});
  // With no frame to collect fragments, the stream fills up to its capacity.
  AwaitOutsideFrames(
      [&] { return mirror.BytesSent() >= platform::detail::HttpMailbox::kStreamCapacity; });
  // Longer than the time-out of 2 seconds: a pause caused by slow frames must not count as the
  // server's silence.
  std::this_thread::sleep_for(2500ms);

  Step();
  // One frame hands over at most 16 MiB of the roughly 63 million bytes.
  EXPECT_LE(exchange.streamed.size(), 16 << 20);
  EXPECT_TRUE(Finish(exchange).response);
  EXPECT_TRUE(exchange.streamed == large);
}

TEST_F(Http, AStreamThatEndsWhileHeldBackLosesNothing) {
  // Larger than the stream's capacity, so the last 40,000 bytes and the end of the answer have to
  // wait until a frame makes room.
  const Bytes body = support::RandomBytes(platform::detail::HttpMailbox::kStreamCapacity + 40'000);
  const auto sized = [&](size_t length) {
    return fmt::format("Content-Length: {}\r\n\r\n", length) + body;
  };
  const Bytes chunk =
      fmt::format("Transfer-Encoding: chunked\r\n\r\n{:x}\r\n", body.size()) + body + "\r\n";
  // The exact length, a length one byte too great, chunks with a proper end, chunks without one,
  // and a body with neither length nor chunks, which ends when the connection closes.
  const std::pair<Bytes, HttpState> cases[] = {
      {sized(body.size()), HttpState::Finished},
      {sized(body.size() + 1), HttpState::Error},
      {chunk + "0\r\nTrailer: x\r\n\r\n", HttpState::Finished},
      {chunk, HttpState::Error},
      {"\r\n" + body, HttpState::Finished}};
  for (const auto& ending : cases) {
    const support::LoopbackServer server([&](const support::Peer& peer) {
      if (Bytes request; peer.ReceiveMore(request)) peer.Send("HTTP/1.1 200 OK\r\n" + ending.first);
    });
    Exchange& exchange =
        Send({.url = support::LoopbackUrl(server.Port()), .fragment_size = kFragment});
    AwaitOutsideFrames([&] { return server.Connections() > 0 && server.OpenConnections() == 0; });
    // The server's side is closed; the pause gives the client time to notice this before the first
    // frame.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Finish(exchange).request.State(), ending.second) << &ending - cases;
    // The failed cases must deliver the full body too.
    EXPECT_TRUE(exchange.streamed == body) << &ending - cases;
  }
}

TEST_F(Http, AnyCallbackMayDropItsRequestOrAnother) {
  // The number says which callback drops the request: 0 for a fragment, 1 for progress, 2 for
  // completion.
  for (const int dropping : {0, 1, 2}) {
    auto request = std::make_unique<HttpRequest>();
    int calls_after = 0;
    // The text lives in the callback, where a sanitizer would see it freed.
    const auto hook = [&](int which) {
      return [&, which, text = std::string(100, 'x')](auto&&...) {
        if (!request) ++calls_after;
        // Destroys the request from inside its own callback, which then still reads its captured
        // text.
        if (which == dropping) request.reset();
        EXPECT_EQ(text.back(), 'x');
      };
    };
    *request = HttpRequest::Send({.url = url, .fragment_size = 1000}, {hook(0), hook(1), hook(2)});
    ASSERT_TRUE(StepUntil([&] { return !request; }));
    // Runs enough frames for a late callback of the dropped request to show up.
    Fetch({.url = url});
    EXPECT_EQ(calls_after, 0) << dropping;
  }

  HttpRequest pair[2];
  int completions = 0;
  for (const int i : {0, 1}) {
    // Without an address both requests fail, so each has a completion coming. Whichever is called
    // first aborts the other, whose callback must then stay silent.
    pair[i] = HttpRequest::Send({}, {.on_complete = [&, i](auto) {
                                  ++completions;
                                  pair[1 - i].Abort();
                                }});
  }
  Fetch({.url = url});
  EXPECT_EQ(completions, 1);
}

TEST_F(Http, AbortingHangsUpAndReportsNothing) {
  mirror.Misbehave({.endless = true});
  Exchange& exchange = Send({.url = url, .fragment_size = kFragment});
  // More than 8 MiB are under way and no frame has run, so the abort also has to discard data that
  // was never reported.
  AwaitOutsideFrames([&] { return mirror.BytesSent() > 8 << 20; });
  exchange.request.Abort();
  ASSERT_TRUE(StepUntil([&] { return mirror.OpenConnections() == 0; }));
  EXPECT_EQ(exchange.request.State(), HttpState::Aborted);
  // The sum is zero only if no fragment, no progress and no completion was reported.
  EXPECT_EQ(exchange.streamed.size() + exchange.progress.size() + exchange.completions, 0);
}

TEST_F(Http, AnExceptionHarmsNoOtherRequestAndLeavesNoHoleInAStream) {
  const auto throwing = [](const char* text) {
    return [=](auto&&...) { throw std::runtime_error(text); };
  };
  mirror.Serve("tiny", "x");
  const auto plain =
      HttpRequest::Send({.url = mirror.Url("tiny")},
                        {.on_progress = throwing("progress"), .on_complete = throwing("complete")});
  // Stays unset until the completion is called, then tells an answer from a failure.
  std::optional<bool> answered;
  const auto stream =
      HttpRequest::Send({.url = url, .fragment_size = 1000},
                        {.on_fragment = throwing("fragment"),
                         .on_complete = [&](auto* response) { answered = response != nullptr; }});

  EXPECT_TRUE(Fetch({.url = url}).response);
  ASSERT_TRUE(StepUntil([&] { return answered && plain.State() == HttpState::Finished; }));
  // Once a fragment's handler has thrown, that piece is lost to the receiver, so the stream ends
  // as failed. The plain request still finishes, although both of its callbacks threw.
  EXPECT_EQ(answered, false);
  // 300,000 bytes would make 300 fragments, but the handler is not called again after it has
  // thrown.
  EXPECT_THAT(Errors(), testing::UnorderedElementsAre("progress", "complete", "fragment"));
}

}  // namespace
