/*
 * Steps the singleton downloader frame by frame against a local mirror and compares what it leaves
 * behind: finish callbacks in `ends`, requested files in `Asked(primary)` and written files in
 * `Stored()`. Bundles and manifest are set up before `Install` or `Start`, because these write and
 * serve the content as it stands at that moment. `Request` queues what is missing and answers at
 * once when nothing is; queued work moves only in `OnUpdate`, which the waiting helpers call
 * around each frame. The later tests restart the downloader in the middle of that work, from
 * outside and from inside its own callbacks.
 */
#include <limits>

#include "tests/client/download/on_demand.h"

namespace {

using enum QVLib::EDownloadStatus;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Key;
using testing::Pair;

class ExtraResourceDownloader : public OnDemand {
 protected:
  /// "answer [files] size", of the check with sizes.
  std::string Check(const std::vector<std::string>& paths) {
    // Both outputs start with junk, so "false [] 0" also proves that the call empties the list and
    // sets the size when it has nothing to report.
    std::vector<std::string> files = {"left over"};
    int64_t size = -1;
    const bool answer = downloader.ShouldDownloadFromNetworkMuti(paths, files, size);
    // The overload without outputs must agree with the detailed one for each list that passes
    // through here.
    EXPECT_EQ(downloader.ShouldDownloadFromNetworkMuti(paths), answer);
    std::string names;
    for (const std::string& file : files) names += file;
    return fmt::format("{} [{}] {}", answer, names, size);
  }
};

TEST_F(ExtraResourceDownloader, AnAssetArrivesThroughAnAsynchronousLoadWithItsDependency) {
  // The hash replaces the name in the request only: "a" is asked for as "Bundles/1f" but stored as
  // "a". The other dependency keeps its slashes in both places.
  remote["a"].hash = "1f";
  remote["a"].dependencies = {"shipped", "deep/er/x"};
  remote["deep/er/x"] = Bundle("deep/er/x");
  Start();
  auto& resources = ResourceManager::Instance();
  EXPECT_FALSE(resources.LoadConfig("a.txt"));

  support::Lines events;
  resources.LoadResourceAsync(
      "a.txt", platform::AssetType::Of<platform::TextAsset>(), ELoadRequestPrior::High,
      [&](const std::shared_ptr<ResourceItem>& item, const std::any&) {
        events.push_back(item->RawObj.As<platform::TextAsset>()->Data());
      },
      {}, EUnloadResType::Time, 1,
      [&](const std::string& path, const std::any&) { events.push_back("prepare " + path); });
  // Two events are the whole story: the preparation callback once the bundles are there, then the
  // loaded text.
  ASSERT_TRUE(RunUntil([&] { return events.size() == 2; }));
  EXPECT_THAT(events, ElementsAre("prepare a.txt", "text of a"));
  EXPECT_THAT(primary.Paths(), ElementsAre("Bundles/1f", "Bundles/deep/er/x"));
  EXPECT_THAT(Stored(), ElementsAre(Pair("a", remote["a"].File()), Key("deep/er/x")));
  EXPECT_THAT(LinesWith("ERROR"), IsEmpty());
  EXPECT_FALSE(downloader.ShouldDownloadFromNetwork("a.txt"));
}

TEST_F(ExtraResourceDownloader, TellsWhatIsMissingAndHowLargeItIs) {
  remote["a"].dependencies = {"shipped", "c"};
  remote["b"].dependencies = {"c", "d"};
  // "a" is listed twice to show that its first size, 100, holds and not 7. "d" is left out on
  // purpose: an unlisted bundle counts as 1.
  WriteManifest({Listed("a", 100), Listed("b", 20), Listed("c", 4000), Listed("a", 7)});
  Install();
  EXPECT_FALSE(downloader.ShouldDownloadFromNetwork("a.txt"));
  EXPECT_EQ(Check({"a.txt"}), "false [] 0");
  // The downloader has not been initialized yet, so no listed size is used: "a" and "c" are
  // missing and count 1 each.
  EXPECT_EQ(downloader.CalculateDownloadSize("a.txt"), 2);

  downloader.Initialize(mirrors);
  EXPECT_EQ(downloader.CurrentBundlesUrl(), primary.Url("Bundles"));
  EXPECT_EQ(downloader.CurrentConfigUrl(), primary.Url("v"));
  // The order is each asset's bundle followed by its dependencies, and "c", needed by both, comes
  // once: a 100 + c 4000 + b 20 + d 1 = 4121.
  EXPECT_EQ(Check({"shipped.txt", "a.txt", "b.txt"}), "true [acbd] 4121");
  // Size 1 with an empty list means that paths were given but nothing is missing. Only an empty
  // request gives 0.
  EXPECT_EQ(Check({"shipped.txt", "unknown"}), "false [] 1");
  EXPECT_EQ(Check({}), "false [] 0");
  EXPECT_EQ(downloader.CalculateDownloadSize("a.txt"), 4100);

  // Files put into the data directory count from the next check on, without a restart, so first
  // "a" and then "c" drop out of the sum.
  support::WriteBundles(Data("Contents"), {remote["a"]});
  EXPECT_EQ(Check({"a.txt"}), "true [c] 4000");
  support::WriteBundles(Data("Contents"), {remote["c"]});
  EXPECT_EQ(Check({"a.txt"}), "false [] 1");

  // With the switch off nothing counts as missing. A request then returns no group, yet its finish
  // callback still runs inside the call, since no frame is stepped before `ends` is read.
  ResourceItem::EnableExtraDownload = false;
  EXPECT_EQ(Check({"b.txt"}), "false [] 0");
  EXPECT_EQ(downloader.CalculateDownloadSize("b.txt"), 0);
  EXPECT_FALSE(Request("b"));
  EXPECT_THAT(ends, ElementsAre("b"));
}

TEST_F(ExtraResourceDownloader, RequestsOfOneIdShareAGroupOnTheTermsOfTheFirst) {
  remote["a"].dependencies = {"b"};
  Start();
  const auto request = [&](int userData, Prority prority) {
    const auto onEnd = [&](const std::string& id, bool, const std::any& data) {
      ends.push_back(fmt::format("{} {}", id, std::any_cast<int>(data)));
    };
    return downloader.DownloadAsync("a.txt", onEnd, userData, prority, nullptr);
  };
  EXPECT_TRUE(request(1, Prority::Low));
  EXPECT_TRUE(request(2, Prority::Fantastic));
  // The second request asked for Fantastic but joined the group already queued at Low, so the
  // front list stays empty.
  EXPECT_THAT(downloader.DownloadGroups().front(), IsEmpty());
  EXPECT_TRUE(downloader.IsExitInDownlodingQueue("a.txt"));
  // Another id is another group, which by its turn has nothing left to fetch.
  EXPECT_THAT(Request("ba", Prority::Low)->Entities, testing::SizeIs(2));
  AwaitEnds(3);
  // Everything is stored by now, so the answer comes inside the call and false says that nothing
  // was queued. Each caller still gets its own user data back: 1, 2 and 3.
  EXPECT_FALSE(request(3, Prority::Low));

  EXPECT_THAT(ends, ElementsAre("a.txt 1", "a.txt 2", "ba", "a.txt 3"));
  EXPECT_EQ(Asked(primary), "ab");
  EXPECT_FALSE(downloader.IsExitInDownlodingQueue("a.txt"));
  EXPECT_THAT(downloader.DownloadGroups(), testing::Each(IsEmpty()));
  // Callback records come from a pool. A count of 0 shows that all were handed back, including
  // those of the joined and the immediate request.
  const auto pool =
      ResourceManager::Instance().GetClassObjectPool<QVLib::AsyncDownloadedCallback>(0);
  EXPECT_EQ(pool->NoRecycleCount(), 0);
}

TEST_F(ExtraResourceDownloader, RefusesARequestThatCouldNeverBeAnswered) {
  // Only the resource system runs at first. A request is refused both before `Initialize` and
  // after `Terminate`, when no step would ever answer it.
  Install();
  EXPECT_THROW(Request("a"), std::logic_error);
  EXPECT_THROW(downloader.LogicResetGame(), std::logic_error);
  downloader.Initialize(mirrors);
  EXPECT_THROW(Request("a", Prority::Max), std::out_of_range);
  EXPECT_THROW(Request("a", static_cast<Prority>(-1)), std::out_of_range);
  // A priority outside the range must throw before anything is queued, or the id would stay
  // occupied.
  EXPECT_FALSE(downloader.IsExitInDownlodingQueue("a"));
  downloader.Terminate();
  EXPECT_THROW(Request("a"), std::logic_error);
}

TEST_F(ExtraResourceDownloader, TheDefaultGroupFetchesTheManifestAndTellsEveryListener) {
  // "shipped" is present and left out of the total, while the repeated "a" counts twice: 1000 +
  // 2000 + 1000 = 4000.
  WriteManifest({Listed("shipped"), Listed("a", 1000), Listed("b", 2000), Listed("a", 1000)});
  // Without automatic activation the group waits in the Middle list with status Stop. It does not
  // count as downloading, and a step leaves it alone until it is resumed.
  downloader.AutoActiveDefaultDownloadGroupWhenCreate = false;
  Start();
  const auto group = downloader.DefaultDownloadGroup();
  EXPECT_THAT(downloader.DownloadGroups()[static_cast<int>(Prority::Middle)], ElementsAre(group));
  EXPECT_FALSE(downloader.IsExitInDownlodingQueue(group->GroupId));

  std::vector<int64_t> progress;
  // Removes itself during the dispatch and then throws. It is registered first, so the listener
  // after it proves that neither act ends the round, and the single logged error proves that the
  // removal took effect.
  const QVLib::ResDownloadProgressCallback faulty = [&](const std::string&, int64_t, int64_t) {
    downloader.UnRegisterDefaultDownloadProgressEvent(faulty);
    throw std::runtime_error("listener");
  };
  downloader.RegisterDefaultDownloadProgressEvent(faulty);
  downloader.RegisterDefaultDownloadProgressEvent(
      [&](const std::string& id, int64_t done, int64_t total) {
        EXPECT_EQ(id, "DefaultExtraDownload");
        EXPECT_EQ(total, 4000);
        progress.push_back(done);
      });
  downloader.OnUpdate();
  EXPECT_EQ(group->Status, Stop);
  downloader.ResumeDefaultDownloadGroup();
  AwaitStatus(group, Success);

  // A fetched file counts with its length, one found present with the manifest's size.
  const int64_t a = std::ssize(remote["a"].File()), b = std::ssize(remote["b"].File());
  EXPECT_THAT(progress, ElementsAre(a, a + b, a + b + 1000));
  EXPECT_EQ(Asked(primary), "ab");
  EXPECT_THAT(Errors(), ElementsAre("listener"));
}

TEST_F(ExtraResourceDownloader, ADownloadedManifestHoldsEvenWhenItGivesNoGroup) {
  // The sum of two such sizes does not fit into `int64_t`; the group must come into being all the
  // same.
  const int64_t huge = std::numeric_limits<int64_t>::max();
  WriteManifest({Listed("a", huge), Listed("b", huge)});
  Start();
  EXPECT_TRUE(downloader.DefaultDownloadGroup());
  const char* const malformed = "[ERROR]:ExtraDownloadManifest.json";
  const std::pair<const char*, const char*> cases[] = {
      {R"({"ResourceFiles": [)", malformed},
      {R"({"ResourceFiles": 3})", malformed},
      {"null", "没有额外资源需要下载"},
      {"", nullptr},
      {"{}", nullptr},
      {R"({"ResourceFiles": [{"FileType": 1, "FileName": "shipped"}]})", nullptr},
  };
  // The manifest in the data directory takes precedence over the valid one of the application, so
  // each text here leaves no default group instead of falling back. A null line means that the
  // case must stay silent.
  for (const auto& [text, line] : cases) {
    SCOPED_TRACE(text);
    support::WriteFile(Data("Contents/ExtraDownloadManifest.json"), text);
    // Cleared before the reset, so that only the lines from this one reading are compared.
    ClearConsole();
    downloader.LogicResetGame();
    EXPECT_FALSE(downloader.DefaultDownloadGroup());
    EXPECT_THAT(downloader.DownloadGroups(), testing::Each(IsEmpty()));
    if (line) {
      EXPECT_THAT(LinesWith(""), ElementsAre(HasSubstr(line)));
    } else {
      EXPECT_THAT(LinesWith(""), IsEmpty());
    }
  }
}

TEST_F(ExtraResourceDownloader, TerminateDropsTheFileInFlightEveryTime) {
  Start();
  // The second round shows that a downloader restarted after a drop can be dropped again. No
  // finish callback runs for either, so `ends` holds only the last request.
  for (const char* name : {"a", "b"}) {
    Request(name);
    RunIntoFile(name);
    downloader.Terminate();
    ASSERT_TRUE(StepUntil([&] { return primary.OpenConnections() == 0; }));
    downloader.Initialize(mirrors);
  }
  EXPECT_THAT(Stored(), IsEmpty());
  Request("b");
  AwaitEnds(1);
  EXPECT_THAT(ends, ElementsAre("b"));
  EXPECT_THAT(Stored(), ElementsAre(Key("b")));
}

TEST_F(ExtraResourceDownloader, AResetDropsTheCallersButLetsTheFileInFlightEnd) {
  Start();
  Request("abc");
  RunIntoFile("a");
  downloader.LogicResetGame();
  Request("ad");
  // This step lets the new group meet "a" while its answer is still held back. It must wait for
  // that transfer instead of asking again, hence "ad" and not "aad"; "b" and "c" are never asked
  // for.
  downloader.OnUpdate();
  primary.Release();
  AwaitEnds(1);
  EXPECT_THAT(ends, ElementsAre("ad"));
  EXPECT_EQ(Asked(primary), "ad");
}

TEST_F(ExtraResourceDownloader, ARequestFromACallbackIsAnswered) {
  Start();
  // Runs inside the finish callback and even steps the downloader from there. The requests made
  // here carry no callbacks, so the chain ends at five answers: the first request, one from its
  // progress callback and these three.
  const auto onEnd = [&] {
    Request("a");
    Request("b", Prority::Fantastic);
    Request("c");
    downloader.OnUpdate();
  };
  Request("a", Prority::High, onEnd, [&] { Request("a"); });
  AwaitEnds(5);
  EXPECT_THAT(ends, ElementsAre("a", "a", "a", "b", "c"));
  EXPECT_THAT(downloader.DownloadGroups(), testing::Each(IsEmpty()));
}

TEST_F(ExtraResourceDownloader, ACallbackThatThrowsCostsNobodyTheirAnswer) {
  Start();
  const auto fault = [] { throw std::runtime_error("fault"); };
  Request("ab", Prority::High, fault, fault);
  Request("ab");
  Request("c");
  AwaitEnds(3);
  Request("a", Prority::High, fault);
  EXPECT_THAT(ends, ElementsAre("ab", "ab", "c", "a"));
  // Two progress calls of "ab", one for each file, its finish callback, and that of the last "a",
  // which is answered at once: four faults. `NoteEnd` notes the id before it throws, so `ends` is
  // complete.
  EXPECT_EQ(Errors(), support::Lines(4, "fault"));
}

// The callback that restarts the downloader: the finish of a group, or the progress after a file
// that was fetched or found already present.
enum class Moment { Finish, FetchedFile, PresentFile };

class RestartFromACallback : public OnDemand,
                             public testing::WithParamInterface<std::tuple<Moment, bool>> {};

TEST_P(RestartFromACallback, DropsWhoWaitedAndAnswersWhoAsksAfterwards) {
  const Moment moment = std::get<0>(GetParam());
  const bool terminate = std::get<1>(GetParam());
  Start();
  bool restarted = false;
  const std::function<void()> restart = [&] {
    // Progress can come again for a later file; only the first call may restart.
    if (std::exchange(restarted, true)) return;
    // At Finish, `NoteEnd` has already noted "ab" before this runs. Clearing leaves only answers
    // given after the restart.
    ends.clear();
    if (terminate) {
      downloader.Terminate();
      downloader.Initialize(mirrors);
    } else {
      downloader.LogicResetGame();
    }
    Request("e");
  };
  const bool atFinish = moment == Moment::Finish;
  Request("ab", Prority::High, atFinish ? restart : nullptr, atFinish ? nullptr : restart);
  Request("ab");
  Request("d");
  // Written after the request, so "a" was queued as missing and is found present only when its
  // turn comes.
  if (moment == Moment::PresentFile) support::WriteBundles(Data("Contents"), {remote["a"]});

  ASSERT_TRUE(RunUntil([&] { return restarted && !ends.empty(); }));
  EXPECT_THAT(ends, ElementsAre("e"));
  // At Finish "b" had already arrived. Restarted at the first file, `LogicResetGame` still lets
  // "b" arrive while `Terminate` does not.
  EXPECT_EQ(Stored().contains("b"), atFinish || !terminate);
  EXPECT_THAT(Asked(primary), testing::Not(HasSubstr("d")));
  EXPECT_THAT(downloader.DownloadGroups(), testing::Each(IsEmpty()));
  EXPECT_THAT(Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, RestartFromACallback,
                         testing::Combine(testing::Values(Moment::Finish, Moment::FetchedFile,
                                                          Moment::PresentFile),
                                          testing::Bool()));

}  // namespace
