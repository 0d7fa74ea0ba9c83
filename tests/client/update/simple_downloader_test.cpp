/*
 * Runs downloads against two mirrors and collects each end in `ends`, as the data or "failed". A
 * null `downloader` means that the download is over, so `AwaitEnd` steps frames until the finish
 * callback, or the test itself, has reset it.
 */
#include "client/update/simple_downloader.h"

#include "tests/support/two_mirrors.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;

class SimpleDownloader : public support::TwoMirrors {
 protected:
  void Start(ZR::SimpleDownloader::ProgressCallback onProgress = {}) {
    const auto finish = [this](bool success, const platform::Bytes& data) {
      downloader.reset();
      ends.push_back(success ? data : "failed");
    };
    downloader = std::make_unique<ZR::SimpleDownloader>();
    downloader->StartDownload(mirrors, QVLib::EServerAddressUrlType::Configs, "a.json", finish,
                              std::move(onProgress));
  }

  void AwaitEnd() {
    ASSERT_TRUE(StepUntil([&] { return !downloader; }));
  }

  std::unique_ptr<ZR::SimpleDownloader> downloader;
  support::Lines ends;
};

TEST_F(SimpleDownloader, TriesEachMirrorFiveTimesOnItsOwnCopyOfTheList) {
  Start();
  AwaitEnd();
  EXPECT_THAT(primary.Paths(), SizeIs(5));
  EXPECT_THAT(backup.Paths(), SizeIs(5));
  // The download went through both mirrors, yet the caller's list still points at the address of
  // priority 100.
  EXPECT_EQ(mirrors.CurrentAddress()->Priority, 100);

  backup.Serve("v/a.json", "{}");
  Start();
  AwaitEnd();
  EXPECT_THAT(ends, ElementsAre("failed", "{}"));
  EXPECT_THAT(LinesWith("finish"),
              ElementsAre("[DEFAULT]:finish downloading: " + backup.Url("v/a.json")));
}

TEST_F(SimpleDownloader, ProgressFollowsTheFirstTryOnlyAndMayDestroyTheDownloader) {
  primary.Serve("v/a.json", "0123456789");
  primary.Misbehave({.cut_after = 4}, 1);
  std::pair<uint64_t, uint64_t> last;
  // The first try is cut at 4 of 10 bytes. The second delivers all ten but reports no progress, so
  // (4, 10) stays the last pair.
  Start([&](uint64_t downloaded, uint64_t length) { last = {downloaded, length}; });
  AwaitEnd();
  EXPECT_THAT(last, testing::Pair(4, 10));

  Start([&](auto...) { downloader.reset(); });
  AwaitEnd();
  // Frames in which a finish call from the destroyed download would add a second entry to `ends`.
  Step(3);
  EXPECT_THAT(ends, ElementsAre("0123456789"));
}

}  // namespace
