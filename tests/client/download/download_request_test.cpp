#include "client/download/download_request.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>

#include "client/update/simple_downloader.h"
#include "platform/base/digest.h"
#include "platform/base/text.h"
#include "tests/support/two_mirrors.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class DownloadRequest : public support::TwoMirrors {
 protected:
  /// The end is noted as "file success data userData", after `then` has run.
  void Start(const std::string& file, QVLib::ExpectedBody expected = {},
             std::function<void()> then = {}) {
    const auto finish = [this, then](const std::string& name, bool success,
                                     const platform::Bytes& data, const std::any& userData) {
      if (then) then();
      ends.push_back(fmt::format("{} {} {} {}", name, success, data, std::any_cast<int>(userData)));
    };
    request->StartDownload(mirrors, QVLib::EServerAddressUrlType::Bundles, file, 7, finish,
                           std::move(expected));
  }

  void AwaitEnds(size_t count) {
    ASSERT_TRUE(StepUntil([&] { return ends.size() >= count; }));
  }

  std::unique_ptr<QVLib::DownloadRequest> request = std::make_unique<QVLib::DownloadRequest>();
  support::Lines ends;
};

TEST_F(DownloadRequest, TriesEachMirrorTwelveTimesThenFailsOnce) {
  Start("a");
  AwaitEnds(1);
  Step(3);
  EXPECT_THAT(ends, ElementsAre("a false  7"));
  EXPECT_THAT(primary.Paths(), SizeIs(12));
  EXPECT_THAT(backup.Paths(), SizeIs(12));

  support::Lines expected;
  const auto add = [&](const std::string& line) { expected.push_back("[ERROR]:<color=" + line); };
  for (const support::Mirror* mirror : {&primary, &backup}) {
    const std::string tail = ": Not Found, url=" + mirror->Url("Bundles/a") + "</color>";
    if (mirror == &backup) add("white>use backup url tring again" + tail + ", ");
    for (int i = 0; i < 12; ++i) {
      add("red>Download file fail" + tail);
      if (i < 11) add("white>tring again " + std::to_string(i) + tail);
    }
  }
  EXPECT_EQ(Infos(), expected);
}

// Every fetcher takes its tries' time-outs from the same rule, so this holds for all of them. Each
// case waits the real 8 s of the time-out.
TEST_F(DownloadRequest, AMirrorThatIsSilentOrTricklesIsLeftAfterEightSeconds) {
  using namespace std::chrono_literals;
  const platform::Bytes bundle(119, 'b');
  primary.Serve("Bundles/a", bundle);
  const std::pair<const char*, support::Fault> cases[] = {
      {"silent once it has accepted", {.silent = true}},
      // It would take two minutes for the bundle, and days for 5 MB.
      {"a byte a second", {.trickle = 1, .pause = 1s}},
  };
  for (const auto& [what, fault] : cases) {
    SCOPED_TRACE(what);
    ends.clear();
    ClearConsole();
    primary.Misbehave(fault, 1);
    const auto start = std::chrono::steady_clock::now();
    Start("a");
    AwaitEnds(1);
    const auto waited = std::chrono::steady_clock::now() - start;
    primary.Release();
    EXPECT_THAT(ends, ElementsAre("a true " + bundle + " 7"));
    EXPECT_THAT(LinesWith("tring again 0"), SizeIs(1));
    EXPECT_GE(waited, 8s);
    EXPECT_LT(waited, 16s);
  }
}

// What a mirror that is down costs is its tries once a run, not once a file, whichever fetcher
// met it first: 12 requests for six files, where each file that started at it paid 12.
TEST_F(DownloadRequest, AMirrorThatFailedAFetchIsTriedLastByTheLaterOnes) {
  primary.Misbehave({.status = 503});
  const support::Lines files = {"a", "b", "c", "d", "e", "f"};
  for (const std::string& file : files) backup.Serve("Bundles/" + file, file);
  for (size_t i = 0; i < files.size(); ++i) {
    Start(files[i]);
    AwaitEnds(i + 1);
  }
  EXPECT_THAT(ends, ElementsAre("a true a 7", "b true b 7", "c true c 7", "d true d 7",
                                "e true e 7", "f true f 7"));
  EXPECT_EQ(primary.Paths(), support::Lines(12, "Bundles/a"));

  // A fetcher of the update, on a list of its own that names the same mirrors.
  QVLib::ServerAddressGroup theSameMirrors;
  theSameMirrors.Add({primary.Url(), "", 100});
  theSameMirrors.Add({backup.Url(), "", 0});
  backup.Serve("s.json", "S");
  bool done = false;
  ZR::SimpleDownloader settings;
  settings.StartDownload(theSameMirrors, QVLib::EServerAddressUrlType::Configs, "s.json",
                         [&](bool success, const platform::Bytes& data) {
                           EXPECT_TRUE(success && data == "S");
                           done = true;
                         });
  ASSERT_TRUE(StepUntil([&] { return done; }));
  EXPECT_THAT(primary.Paths(), SizeIs(12));
}

// Only a failure of the mirror itself sets it aside for the run. A file that it lacks, or whose
// body is not the one expected, is the file's failure: the 21 bundles after it, and the settings of
// a later start, come from it as before.
TEST_F(DownloadRequest, OnlyAFailureOfTheMirrorItselfSetsItAside) {
  const std::tuple<const char*, support::Fault, bool> cases[] = {
      {"it lacks the file", {.status = 404}, false},
      {"it forbids the file", {.status = 403}, false},
      {"the body is not the expected one", {.body = "stale"}, false},
      {"an error of the server", {.status = 503}, true},
      {"a cut connection", {.cut_after = 0}, true},
  };
  for (const auto& [what, fault, setAside] : cases) {
    SCOPED_TRACE(what);
    // Mirrors of this case's own, since the run knows mirrors by their roots.
    support::Mirror first, second;
    QVLib::ServerAddressGroup group;
    group.Add({first.Url(), "v", 100});
    group.Add({second.Url(), "v", 0});
    support::Lines files = {"a"};
    for (int i = 1; i <= 21; ++i) files.push_back(fmt::format("f{}", i));
    for (support::Mirror* mirror : {&first, &second}) {
      for (const std::string& file : files) mirror->Serve("Bundles/" + file, file);
      mirror->Serve("v/s.json", "S");
    }
    first.Misbehave("Bundles/a", fault);

    ends.clear();
    for (size_t i = 0; i < files.size(); ++i) {
      request->StartDownload(
          group, QVLib::EServerAddressUrlType::Bundles, files[i], 7,
          [&](const std::string& name, bool success, const platform::Bytes& data, const std::any&) {
            ends.push_back(fmt::format("{} {} {}", name, success, data));
          },
          {.MD5 = platform::Md5::Of(files[i])});
      AwaitEnds(i + 1);
    }
    EXPECT_EQ(ends.front(), "a true a");
    EXPECT_EQ(ends.back(), "f21 true f21");
    const auto later = [](const support::Mirror& mirror) {
      return std::ranges::count_if(mirror.Paths(),
                                   [](const auto& path) { return path.starts_with("Bundles/f"); });
    };
    EXPECT_EQ(later(first), setAside ? 0 : 21);
    EXPECT_EQ(later(second), setAside ? 21 : 0);

    bool done = false;
    ZR::SimpleDownloader settings;
    settings.StartDownload(group, QVLib::EServerAddressUrlType::Configs, "s.json",
                           [&](bool success, const platform::Bytes&) { done = success; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(first.Paths().back() == "v/s.json", !setAside);
  }
}

TEST_F(DownloadRequest, TheNextFileStartsAfreshAlsoFromInsideTheCallback) {
  backup.Serve("Bundles/a", "A");
  primary.Serve("Bundles/b", "B");
  backup.Misbehave({.status = 500}, 3);
  primary.Misbehave("Bundles/b", {.cut_after = 0}, 1);
  Start("a", {}, [&] { Start("b"); });
  AwaitEnds(2);
  EXPECT_THAT(ends, ElementsAre("a true A 7", "b true B 7"));
  EXPECT_THAT(LinesWith("tring again 0: unknown, url=" + primary.Url("Bundles/b")), SizeIs(1));
}

TEST_F(DownloadRequest, ABodyThatIsNotTheExpectedOneIsAFailedTry) {
  primary.Serve("Bundles/a", "wrong");
  primary.Misbehave({.status = 304}, 1);
  primary.Misbehave({.endless = true}, 1);
  backup.Serve("Bundles/a", "right");
  Start("a", {.MD5 = platform::ToUpper(platform::Md5::Of("right")), .SizeLimit = 1000});
  AwaitEnds(1);
  EXPECT_THAT(LinesWith("Download file fail: MD5 mismatch"), SizeIs(11));

  // From the primary again: a body that is not the one expected is the file's failure.
  Start("a", {.MD5 = "not a digest"});
  AwaitEnds(2);
  EXPECT_THAT(ends, ElementsAre("a true right 7", "a true wrong 7"));
}

TEST_F(DownloadRequest, AClosedOrReplacedRequestReportsNothing) {
  primary.Misbehave("Bundles/held", {.silent = true});
  primary.Serve("Bundles/a", "A");
  const std::function<void()> ways_to_end[] = {
      [&] { request->Close(); }, [&] { request = std::make_unique<QVLib::DownloadRequest>(); },
      [&] { Start("a"); }};
  for (const auto& end : ways_to_end) {
    const size_t before = primary.Paths().size();
    Start("held");
    ASSERT_TRUE(StepUntil([&] { return primary.Paths().size() > before; }));
    end();
    primary.Release();
  }
  AwaitEnds(1);
  EXPECT_THAT(ends, ElementsAre("a true A 7"));
  EXPECT_THAT(Infos(), IsEmpty());
}

TEST_F(DownloadRequest, WithoutAMirrorItFailsAndTheCallbackMayDestroyIt) {
  mirrors.Clone({});
  Start("a", {}, [&] { request.reset(); });
  EXPECT_THAT(ends, IsEmpty());
  AwaitEnds(1);
  EXPECT_THAT(ends, ElementsAre("a false  7"));
}

}  // namespace
