#include <filesystem>

#include "platform/base/files.h"
#include "platform/world/clock.h"
#include "tests/client/download/on_demand.h"

namespace {

using enum QVLib::EDownloadStatus;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::Pair;
using testing::SizeIs;

class DownloadScheduler : public OnDemand {
 protected:
  const auto& List(Prority prority) const {
    return downloader.DownloadGroups()[static_cast<size_t>(prority)];
  }

  /// Whether a group that has just failed is demoted and then waits, asking for nothing, until
  /// `pause` seconds have passed since its pass ended, and then begins another.
  bool StartsAgainAfter(const std::shared_ptr<QVLib::DownloadGroup>& group, double pause) {
    const size_t asked = primary.Paths().size() + backup.Paths().size();
    Step(1, pause - 0.01);
    for (int i = 0; i < 3; ++i) {
      downloader.OnUpdate();
      Step(1, 0);
    }
    if (group->Status != Pending || primary.Paths().size() + backup.Paths().size() != asked) {
      return false;
    }
    Step(1, 0.02);
    downloader.OnUpdate();
    return group->Status != Pending;
  }

  /// Lets the longest pause pass and the group fail its next pass.
  void FailAgain(const std::shared_ptr<QVLib::DownloadGroup>& group) {
    downloader.OnUpdate();
    Step(1, 60);
    AwaitStatus(group, Failure);
  }

  /// How a game may hold a group while it loads.
  enum Habit {
    kNever,
    // Held and resumed within the frame, around its loading step, while a file is in flight.
    kAroundEachStep,
    // Held at the end of a frame and resumed at the start of the next: its file ends while held.
    kFromFrameToFrame,
  };

  /// Frames at 60 a second, with the downloader's step in each, in which the files in flight when a
  /// frame begins are answered before the next; until `done`, or for at most `frames`. The frames
  /// that passed.
  int PlayFrames(int frames, const std::function<bool()>& done, Habit habit = kNever,
                 const std::shared_ptr<QVLib::DownloadGroup>& held = nullptr) {
    int frame = 0;
    for (; frame < frames && !done(); ++frame) {
      if (habit == kFromFrameToFrame) downloader.ResumeDownloadGroup(held);
      downloader.OnUpdate();
      if (habit == kAroundEachStep) {
        downloader.PauseDownloadGroup(held);
        downloader.ResumeDownloadGroup(held);
      }
      if (habit == kFromFrameToFrame) downloader.PauseDownloadGroup(held);
      EXPECT_TRUE(StepUntil([&] {
        const auto current = downloader.CurrentGroup();
        return !current || current->Entities.at(current->CurrentEntityIndex).Status != Downloading;
      }));
      Step(1, 1.0 / 60);
    }
    return frame;
  }

  size_t Requests() const { return primary.Paths().size() + backup.Paths().size(); }

  bool IsListed(const std::shared_ptr<QVLib::DownloadGroup>& group, Prority prority) const {
    return std::ranges::find(List(prority), group) != List(prority).end();
  }

  /// Whether it has yet to be reported or dropped.
  bool IsListedAnywhere(const std::shared_ptr<QVLib::DownloadGroup>& group) const {
    return std::ranges::any_of(downloader.DownloadGroups(), [&](const auto& list) {
      return std::ranges::find(list, group) != list.end();
    });
  }

  /// Starts the resource system and the downloader anew, on an empty data folder.
  void Restart() {
    downloader.Terminate();
    ResourceManager::Instance().Terminate();
    std::filesystem::remove_all(Data("Contents"));
    ResourceManager::Instance().Initialize();
    downloader.Initialize(mirrors);
  }
};

TEST_F(DownloadScheduler, AfterAnOutageTheFilesComeAtThePaceOfTheirFetches) {
  Start();
  const auto allStored = [&] { return !ends.empty(); };
  // A pass while the mirrors are down, then the pause that it began.
  primary.Misbehave({.status = 503});
  const auto group = Request("abcdef");
  AwaitStatus(group, Failure);
  primary.Behave();
  EXPECT_LE(PlayFrames(60 * 60, allStored), 60 + 3);
  EXPECT_THAT(ends, ElementsAre("abcdef"));

  // Five minutes down cost the mirrors a pass over every file, then one failed file a pass as the
  // pause doubles: passes after 0, 1, 3, 7, 15, 31, 63, 123, 183 and 243 s, each of twelve tries
  // on either mirror. Once they serve, the next pass brings all.
  Restart();
  ends.clear();
  primary.Misbehave({.status = 503});
  const size_t before = Requests();
  Request("abcdef");
  EXPECT_EQ(PlayFrames(5 * 60 * 60, [] { return false; }), 5 * 60 * 60);
  EXPECT_EQ(Requests() - before, (6 + 9) * 24u);
  primary.Behave();
  // The pause that was begun at 243 s ends at 303 s.
  EXPECT_LE(PlayFrames(60 * 60, allStored), 3 * 60 + 5);
  EXPECT_THAT(ends, ElementsAre("abcdef"));
}

TEST_F(DownloadScheduler, AFailedFileThatAnotherGroupStoredCountsAsStoredAndThePassGoesOn) {
  // The frames from the report of the group that recovered to that of the one whose files it
  // stored.
  const auto framesBetween = [&](const std::function<bool()>& recovered,
                                 const std::function<bool()>& found) {
    int frame = 0, first = -1;
    PlayFrames(60 * 60, [&] {
      if (first < 0 && recovered()) first = frame;
      ++frame;
      return found();
    });
    EXPECT_TRUE(found());
    return frame - 1 - first;
  };

  // Twenty more bundles, for the default group of the second part.
  std::string twenty;
  std::vector<QVLib::ResourceFile> listed;
  for (char letter = 'g'; letter <= 'z'; ++letter) {
    const std::string name(1, letter);
    twenty += name;
    remote[name] = Bundle(name);
    listed.push_back(Listed(name));
  }

  // Two groups that lack the same files through an outage.
  Start();
  primary.Misbehave({.status = 503});
  const std::vector<std::string> paths = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"};
  for (const char* id : {"first", "second"}) {
    downloader.DownloadMutiAsync(id, paths, NoteEnd(), {}, Prority::High, nullptr);
  }
  AwaitStatus(downloader.PeekInDownloadQueue("second"), Failure);
  primary.Behave();
  EXPECT_LE(framesBetween([&] { return !ends.empty(); }, [&] { return ends.size() == 2; }), 2);
  EXPECT_THAT(ends, ElementsAre("first", "second"));

  // The default group, whose files a game's group stores once the outage is over.
  WriteManifest(listed);
  Restart();
  ends.clear();
  primary.Misbehave({.status = 503});
  const auto spare = downloader.DefaultDownloadGroup();
  AwaitStatus(spare, Failure);
  downloader.OnUpdate();
  primary.Behave();
  Step(1, 1);
  Request(twenty, Prority::Fantastic);
  EXPECT_LE(framesBetween([&] { return !ends.empty(); },
                          [&] { return spare->Status == Success && !IsListedAnywhere(spare); }),
            2);
}

TEST_F(DownloadScheduler, AFileThatNoMirrorHasDoesNotKeepThoseThatFailedBesideItWaiting) {
  Start();
  primary.Remove("Bundles/a");
  for (const char* name : {"Bundles/b", "Bundles/c"}) primary.Misbehave(name, {.status = 503});
  const auto group = Request("abc");
  AwaitStatus(group, Failure);
  primary.Behave();
  // A pass that retries "a" alone, then one that retries "b" and, since that arrives, "c".
  EXPECT_LE(PlayFrames(60 * 60, [&] { return Stored().size() == 2; }), 3 * 60 + 5);
  EXPECT_THAT(Stored(), ElementsAre(Key("b"), Key("c")));
}

TEST_F(DownloadScheduler, AHoldAfterAPassHasEndedLeavesItsResultToTheNextStep) {
  Start();
  // Its files arrive from elsewhere before its first step.
  const auto stored = Request("ab");
  support::WriteBundles(Data("Contents"), {remote["a"], remote["b"]});
  PlayFrames(
      600, [&] { return !ends.empty(); }, kFromFrameToFrame, stored);
  EXPECT_THAT(ends, ElementsAre("ab"));
  EXPECT_THAT(downloader.DownloadGroups(), testing::Each(IsEmpty()));

  // The default group, whose files a more urgent group stores.
  WriteManifest({Listed("c"), Listed("d")});
  Restart();
  ends.clear();
  const auto spare = downloader.DefaultDownloadGroup();
  Request("cd", Prority::Fantastic);
  PlayFrames(
      600, [&] { return spare->Status == Success && List(Prority::Middle).empty(); },
      kAroundEachStep, spare);
  EXPECT_THAT(downloader.DownloadGroups(), testing::Each(IsEmpty()));
  const uint64_t looked = spare->EntityLooks();
  PlayFrames(
      60, [] { return false; }, kAroundEachStep, spare);
  EXPECT_EQ(spare->EntityLooks(), looked);

  // A group that fails is demoted after each failed pass.
  Restart();
  primary.Remove("Bundles/e");
  const auto failing = Request("e");
  PlayFrames(
      10 * 60, [] { return false; }, kFromFrameToFrame, failing);
  EXPECT_GE(failing->FailureCounter, 3);
  EXPECT_TRUE(IsListed(failing, Prority::Low));
}

TEST_F(DownloadScheduler, AFailureThatTheGameAsksForIsNeverLostToTheOrderOfCalls) {
  // Steps while "a" of "abc" is in flight, then after it has ended.
  const std::vector<std::string> cases[] = {
      {"fail", "hold", "end", "resume"},           {"hold", "fail", "end", "resume"},
      {"hold", "fail", "resume", "end"},           {"fail", "urgent", "end"},
      {"fail", "hold", "urgent", "resume", "end"}, {"fail", "hold", "end", "hold", "resume"},
  };
  Start();
  for (const auto& steps : cases) {
    SCOPED_TRACE(testing::PrintToString(steps));
    Restart();
    const auto group = Request("abc");
    // Where it goes on, it stays.
    primary.Misbehave("Bundles/b", {.silent = true}, 1);
    RunIntoFile("a");
    for (const std::string& step : steps) {
      if (step == "fail") downloader.FailureDownloadGroup(group);
      if (step == "hold") downloader.PauseDownloadGroup(group);
      if (step == "resume") downloader.ResumeDownloadGroup(group);
      if (step == "urgent") {
        Request("d", Prority::Fantastic);
        downloader.OnUpdate();
      }
      if (step == "end") {
        primary.Release();
        ASSERT_TRUE(StepUntil([&] { return group->Entities[0].Status == Success; }));
      }
    }
    ASSERT_TRUE(RunUntil([&] { return Asked(primary).ends_with("b"); }));
    EXPECT_FALSE(IsListed(group, Prority::High));
    EXPECT_TRUE(IsListed(group, Prority::Middle));
  }
}

TEST_F(DownloadScheduler, AHoldStaysUntilTheResumeWhateverTheGameAsksMeanwhile) {
  Start();
  primary.Remove("Bundles/e");
  // Held while it waits out the pause after a failed pass, then failed.
  const auto waiting = Request("e");
  AwaitStatus(waiting, Failure);
  downloader.OnUpdate();
  downloader.PauseDownloadGroup(waiting);
  downloader.FailureDownloadGroup(waiting);
  // Held over the end of its first file, then failed.
  const auto fetching = Request("ab");
  RunIntoFile("a");
  downloader.PauseDownloadGroup(fetching);
  primary.Release();
  ASSERT_TRUE(StepUntil([&] { return fetching->Status == Stop; }));
  downloader.FailureDownloadGroup(fetching);

  const std::string asked = Asked(primary) + Asked(backup);
  PlayFrames(10 * 60, [] { return false; });
  EXPECT_EQ(Asked(primary) + Asked(backup), asked);
  EXPECT_EQ(waiting->Status, Stop);
  EXPECT_EQ(fetching->Status, Stop);
  EXPECT_THAT(ends, IsEmpty());

  // Made at the resume: each goes one list down, and on.
  downloader.ResumeDownloadGroup(waiting);
  downloader.ResumeDownloadGroup(fetching);
  downloader.OnUpdate();
  EXPECT_TRUE(IsListed(waiting, Prority::Low));
  EXPECT_TRUE(IsListed(fetching, Prority::Middle));
  AwaitEnds(1);
  EXPECT_THAT(ends, ElementsAre("ab"));
  AwaitStatus(waiting, Failure);
  EXPECT_EQ(waiting->FailureCounter, 2);
}

// Counted in looks at the groups listed as waiting, which no machine's speed changes; the bench
// gives the time.
TEST_F(DownloadScheduler, AFileThatManyGroupsWaitForCostsTheirNumberOnce) {
  // Names that the bundle folder refuses to keep, so that each pass fails without a fetch, until
  // the files are put there.
  constexpr int kShared = 8;
  support::TestBundle shared{"s0.part", {{"s.txt", "text of s"}}};
  for (int i = 1; i < kShared; ++i) shared.dependencies.push_back(fmt::format("s{}.part", i));
  // Its own bundle ships.
  support::TestBundle one{"t", {{"t.txt", "text of t"}}, {"s1.part"}};
  const std::string shaders = support::ShaderVariantsBundle().name;
  support::WriteBundles(App("Contents"), {support::ShaderVariantsBundle()});
  support::WriteFile(App("Contents/AppResourceConfig.json"),
                     QVLib::JsonHelper::Serialize(std::map<std::string, QVLib::ResourceFile>{
                         {shaders, Listed(shaders)}, {"t", Listed("t")}}));
  support::WriteBundleConfig(App("Contents"), {support::ShaderVariantsBundle(), shared, one});

  const auto looksOfAnArrival = [&](int groups) -> uint64_t {
    Restart();
    for (int i = 0; i < groups; ++i) {
      downloader.DownloadMutiAsync(fmt::format("g{}", i), {"s.txt"}, nullptr, {}, Prority::High,
                                   nullptr);
    }
    // Held until its file is there.
    downloader.DownloadMutiAsync("t", {"t.txt"}, nullptr, {}, Prority::Fantastic, nullptr);
    const auto finder = downloader.PeekInDownloadQueue("t");
    downloader.PauseDownloadGroup(finder);
    for (int i = 0; i <= groups; ++i) downloader.OnUpdate();
    EXPECT_THAT(List(Prority::Middle), SizeIs(groups));
    EXPECT_THAT(
        List(Prority::Middle),
        testing::Each(testing::Pointee(testing::Field(&QVLib::DownloadGroup::Status, Pending))));

    support::WriteFile(Data("Contents/Bundles/s1.part"), "bundle");
    downloader.ResumeDownloadGroup(finder);
    const uint64_t looked = downloader.WaitingLooks();
    downloader.OnUpdate();
    EXPECT_EQ(finder->Status, Success);
    return downloader.WaitingLooks() - looked;
  };
  const uint64_t few = looksOfAnArrival(100);
  const uint64_t many = looksOfAnArrival(400);
  EXPECT_LE(few, 100u * kShared);
  EXPECT_LE(many, 400u * kShared);
  EXPECT_EQ(many, few * 4) << few << " " << many;
}

TEST_F(DownloadScheduler, AGroupThatAResetDroppedInFlightIsNotKept) {
  Start();
  primary.Remove("Bundles/a");
  auto kept = std::make_shared<int>();
  const std::weak_ptr<int> watch = kept;
  downloader.DownloadMutiAsync(
      "ab", {"a.txt", "b.txt"},
      [kept = std::move(kept)](const std::string&, bool, const std::any&) {}, {}, Prority::High,
      nullptr);
  RunIntoFile("a");
  downloader.LogicResetGame();
  primary.Release();
  ASSERT_TRUE(StepUntil([&] { return downloader.CurrentGroup()->Status == Failure; }));
  Request("c");
  AwaitEnds(1);
  EXPECT_TRUE(watch.expired());
}

TEST_F(DownloadScheduler, AWrongBodyIsNeverStoredAndTheNextMirrorGetsItsTurn) {
  Start();
  primary.Serve("Bundles/a", "the page of a captive portal");
  backup.Serve("Bundles/a", remote["a"].File());
  Request("ab");
  AwaitEnds(1);
  // A wrong body is the file's failure: the next file starts at the primary again.
  EXPECT_EQ(Asked(primary), std::string(12, 'a') + "b");
  EXPECT_EQ(Asked(backup), "a");
  EXPECT_THAT(Stored(), ElementsAre(Pair("a", remote["a"].File()), Key("b")));
}

TEST_F(DownloadScheduler, AnEmptyBodyForAFileWithASizeIsAFailedTryOfThatMirror) {
  // Not in the bundle config, so no digest rules the empty body out.
  WriteManifest({Listed("extra", 7)});
  Start();
  primary.Serve("Bundles/extra", {});
  backup.Serve("Bundles/extra", "content");
  const auto group = downloader.DefaultDownloadGroup();
  ASSERT_TRUE(RunUntil([&] { return group->Status == Success || group->Status == Failure; }));
  EXPECT_EQ(group->Status, Success);
  EXPECT_THAT(primary.Paths(), SizeIs(12));
  EXPECT_THAT(backup.Paths(), SizeIs(1));
  EXPECT_THAT(LinesWith("Download file fail: empty body"), SizeIs(12));
  EXPECT_THAT(Stored(), ElementsAre(Pair("extra", "content")));
}

TEST_F(DownloadScheduler, AGroupThatKeepsFailingWaitsLongerEachPassOnTheUnscaledClock) {
  Start();
  primary.Remove("Bundles/b");
  primary.Remove("Bundles/c");
  // The game is paused; its downloads are not.
  platform::Clock::SetTimeScale(0);
  const auto group = Request("bc");
  for (const double pause : {1, 2, 4, 8, 16, 32, 60, 60}) {
    AwaitStatus(group, Failure);
    EXPECT_TRUE(StartsAgainAfter(group, pause)) << pause;
  }
  AwaitStatus(group, Failure);
  // A pass after the first retries one file that failed, each in turn.
  EXPECT_THAT(primary.Paths(), SizeIs(24 + 8 * 12));
  EXPECT_EQ(Asked(primary).substr(24), std::string(12, 'b') + std::string(12, 'c') +
                                           "bbbbbbbbbbbbcccccccccccc" + "bbbbbbbbbbbbcccccccccccc" +
                                           "bbbbbbbbbbbbcccccccccccc");

  // A stored file that had failed is a fresh start: its pass retries "c" too, and the next pass
  // comes at the next step, then the pause is 1 s again. That pass does not ask again for "c",
  // which has just failed, and the pause of "c" is 1 s again too. Another request for the group is
  // no fresh start.
  primary.Serve("Bundles/b", remote["b"].File());
  const size_t asked = Asked(primary).size();
  EXPECT_TRUE(StartsAgainAfter(group, 60));
  AwaitStatus(group, Failure);
  EXPECT_EQ(Asked(primary).substr(asked), "b" + std::string(12, 'c'));
  downloader.OnUpdate();
  EXPECT_EQ(group->Status, Failure);
  EXPECT_EQ(Asked(primary).size(), asked + 13);
  EXPECT_TRUE(StartsAgainAfter(group, 1));
  AwaitStatus(group, Failure);
  EXPECT_EQ(Request("bc"), group);
  EXPECT_TRUE(StartsAgainAfter(group, 2));
  primary.Serve("Bundles/c", remote["c"].File());
  AwaitEnds(2);
  EXPECT_THAT(ends, ElementsAre("bc", "bc"));
}

TEST_F(DownloadScheduler, AGameThatAsksInEveryFrameCostsTheMirrorsNoMoreThanOneThatAsksOnce) {
  Start();
  primary.Remove("Bundles/a");
  // A minute at 60 frames a second, in which each file in flight is answered between two frames.
  const auto requestsInAMinute = [&](bool everyFrame) {
    downloader.LogicResetGame();
    const size_t before = primary.Paths().size() + backup.Paths().size();
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (frame == 0 || everyFrame) {
        EXPECT_FALSE(ResourceManager::Instance().LoadConfig("a.txt"));
      }
      downloader.OnUpdate();
      EXPECT_TRUE(RunUntil([&] { return downloader.CurrentGroup()->Status != Downloading; }));
      Step(1, 1.0 / 60);
    }
    return primary.Paths().size() + backup.Paths().size() - before;
  };
  const size_t once = requestsInAMinute(false);
  // Passes after 0, 1, 3, 7, 15 and 31 s, each of twelve tries on either mirror.
  EXPECT_EQ(once, 6 * 24u);
  EXPECT_EQ(requestsInAMinute(true), once);
}

TEST_F(DownloadScheduler, AFileThatAnotherGroupStoresEndsThePauseOfEveryGroupThatLacksIt) {
  // However its list spells the name: the bundle folder takes both for one file.
  WriteManifest({Listed("./b")});
  Start();
  primary.Remove("Bundles/b");
  primary.Remove("Bundles/c");
  // The others fail half a second after the first, without asking again for "b", which has just
  // failed; so they wait half a second longer than the mirrors are spared "b".
  const auto ab = Request("ab");
  AwaitStatus(ab, Failure);
  Step(1, 0.5);
  const auto bd = Request("bd"), c = Request("c");
  const auto spelled = downloader.DefaultDownloadGroup();
  AwaitStatus(c, Failure);
  AwaitStatus(spelled, Failure);
  downloader.OnUpdate();
  for (const auto& group : {ab, bd, c, spelled}) {
    EXPECT_EQ(group->Status, Pending) << group->GroupId;
  }
  EXPECT_EQ(Asked(primary), "a" + std::string(12, 'b') + "d" + std::string(12, 'c'));

  Step(1, 0.5);
  primary.Serve("Bundles/b", remote["b"].File());
  const size_t asked = primary.Paths().size();
  Request("b", Prority::Fantastic);
  // The clock stands still: no pause but that of "ab" ends by itself.
  ASSERT_TRUE(RunUntil([&] { return !ends.empty(); }));
  for (int i = 0; i < 3; ++i) downloader.OnUpdate();
  EXPECT_THAT(ends, ElementsAre("b", "ab", "bd"));
  EXPECT_EQ(spelled->Status, Success);
  EXPECT_EQ(c->Status, Pending);
  EXPECT_EQ(primary.Paths().size(), asked + 1);
}

TEST_F(DownloadScheduler, AGameThatHoldsAndResumesAGroupInEveryFrameCostsTheMirrorsNoMore) {
  Start();
  primary.Remove("Bundles/a");
  enum Habit {
    kNever,
    // Held and resumed within the frame, around its loading step, while a file is in flight.
    kAroundEachStep,
    // Held at the end of a frame and resumed at the start of the next: its file ends while held.
    kFromFrameToFrame,
  };
  // A minute at 60 frames a second of a group whose first file no mirror has, in which each file
  // that is in flight when a frame begins is answered before the next.
  const auto requestsInAMinute = [&](Habit habit, const std::string& second) {
    downloader.LogicResetGame();
    const size_t before = primary.Paths().size() + backup.Paths().size();
    const auto group = Request("a" + second);
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (habit == kFromFrameToFrame) downloader.ResumeDownloadGroup(group);
      downloader.OnUpdate();
      const auto& entity = group->Entities.at(group->CurrentEntityIndex);
      if (habit == kAroundEachStep) {
        downloader.PauseDownloadGroup(group);
        downloader.ResumeDownloadGroup(group);
      }
      if (habit == kFromFrameToFrame) downloader.PauseDownloadGroup(group);
      EXPECT_TRUE(StepUntil([&] { return entity.Status != Downloading; }));
      Step(1, 1.0 / 60);
    }
    EXPECT_TRUE(Stored().contains(second)) << habit;
    return primary.Paths().size() + backup.Paths().size() - before;
  };
  const size_t never = requestsInAMinute(kNever, "b");
  // Passes after 0, 1, 3, 7, 15 and 31 s, each of twelve tries on either mirror, and "b" once.
  EXPECT_EQ(never, 6 * 24 + 1u);
  EXPECT_EQ(requestsInAMinute(kAroundEachStep, "c"), never);
  EXPECT_EQ(requestsInAMinute(kFromFrameToFrame, "d"), never);
}

TEST_F(DownloadScheduler, AFileThatNoMirrorHasCostsTheMirrorsAsMuchForManyGroupsAsForOne) {
  remote["x"] = Bundle("x");
  Start();
  primary.Remove("Bundles/x");
  // The passes of one group begin after 0, 1, 3, 7, 15, 31, 63, 123, 183, 243 and 303 s. Each stage
  // is counted from half a second before its pass, so that a lag of a few frames cannot move one.
  const double stages[] = {0, 1, 3, 7, 15, 31, 63, 123, 183, 243, 303, 360};
  std::vector<std::shared_ptr<QVLib::DownloadGroup>> groups;
  const auto requestsInEachStage = [&](int count) {
    Restart();
    ends.clear();
    groups.clear();
    for (int i = 0; i < count; ++i) {
      const std::string id = fmt::format("g{}", i);
      downloader.DownloadMutiAsync(id, {"x.txt"}, NoteEnd(), {}, Prority::High, nullptr);
      groups.push_back(downloader.PeekInDownloadQueue(id));
    }
    std::vector<size_t> before;
    PlayFrames(6 * 60 * 60, [&] {
      before.push_back(Requests());
      return false;
    });
    const auto by = [&](double second) { return before.at(std::max(0, int(second * 60) - 30)); };
    std::vector<size_t> each;
    for (size_t stage = 0; stage + 1 < std::size(stages); ++stage) {
      each.push_back(by(stages[stage + 1]) - by(stages[stage]));
    }
    return each;
  };
  const auto one = requestsInEachStage(1);
  EXPECT_THAT(one, testing::Each(24u));
  const int32_t failedPasses = groups[0]->FailureCounter;

  for (const int count : {10, 100}) {
    SCOPED_TRACE(count);
    const auto many = requestsInEachStage(count);
    for (size_t stage = 0; stage < one.size(); ++stage) {
      EXPECT_LE(many[stage], 2 * one[stage])
          << "from " << stages[stage] << " s: " << testing::PrintToString(many);
    }
    // Each still fails and sinks as one alone does, and once the file is there, all are told.
    for (const auto& group : groups) {
      EXPECT_EQ(group->FailureCounter, failedPasses) << group->GroupId;
      EXPECT_TRUE(IsListed(group, Prority::Low)) << group->GroupId;
    }
    primary.Serve("Bundles/x", remote["x"].File());
    EXPECT_LE(PlayFrames(2 * 60 * 60, [&] { return std::ssize(ends) == count; }),
              60 * 60 + 2 * count + 5);
    primary.Remove("Bundles/x");
  }
}

// Mirrors that are down say nothing of a file, and serve all groups alike once they are back: so a
// group that comes in an outage asks for what another has failed to get, and once they serve, both
// recover at the pace of their fetches, and not when the other's pause, grown by the outage, ends.
TEST_F(DownloadScheduler, AnOutageKeepsNoGroupFromTheFilesThatAnotherFailedToGet) {
  Start();
  primary.Misbehave({.status = 503});
  backup.Misbehave({.status = 503});
  Request("bc");
  // Its pause is a minute long by now, and began at 243 s.
  PlayFrames(280 * 60, [] { return false; });
  const size_t before = Requests();
  Request("ab");
  PlayFrames(30, [] { return false; });
  EXPECT_EQ(Requests() - before, 24u * 2);
  primary.Behave();
  backup.Behave();
  EXPECT_LE(PlayFrames(60 * 60, [&] { return ends.size() == 2; }), 60 + 5);
  EXPECT_THAT(ends, ElementsAre("ab", "bc"));
}

// A pass that meets only files whose own pause runs asks the mirrors nothing, so the group waits
// for the first of those pauses, not for its own, which has grown meanwhile: however the mirrors
// failed the files and whenever the groups came, each is reported within the longest pause and a
// pass of the moment the mirrors serve again.
TEST_F(DownloadScheduler,
       OnceTheMirrorsServeAgainEveryGroupThatSharesTheFilesIsReportedWithinAMinute) {
  for (char letter = 'g'; letter <= 'v'; ++letter) remote[{letter}] = Bundle({letter});
  Start();
  // Five groups over 22 bundles, some of them shared, requested 100 s apart.
  const std::string ids[] = {"abcdef", "defghij", "hijklmn", "mnopqr", "qrstuvac"};
  const std::string page = "<html>Sign in to go on</html>";
  const std::function<void()> faults[] = {
      // A captive portal, which answers every bundle with a page of its own.
      [&] {
        for (support::Mirror* mirror : {&primary, &backup}) {
          mirror->Misbehave({.body = platform::Bytes(page.begin(), page.end())});
        }
      },
      // Bundles not yet published. The backup lacks them all along.
      [&] { primary.Misbehave({.status = 404}); },
      // A primary that is down.
      [&] { primary.Misbehave({.status = 503}); },
  };
  // The frames from the moment the mirrors serve again, or the group came if that is later, to
  // its report: the most of any group.
  const auto latestReport = [&](const std::function<void()>& fault, int served) {
    Restart();
    fault();
    std::map<std::string, int> requested, reported;
    int frame = -1;
    PlayFrames(30 * 60 * 60, [&] {
      ++frame;
      if (frame == served) {
        primary.Behave();
        backup.Behave();
      }
      if (const int next = frame / (100 * 60); frame % (100 * 60) == 0 && next < 5) {
        const std::string& id = ids[next];
        requested[id] = frame;
        Request(id, Prority::High, [&, id] { reported[id] = frame; });
      }
      return reported.size() == std::size(ids);
    });
    EXPECT_THAT(reported, SizeIs(std::size(ids)));
    int latest = 0;
    for (const auto& [id, at] : reported) {
      latest = std::max(latest, at - std::max(served, requested[id]));
    }
    return latest;
  };
  // Ends of the fault from before the last group comes to long after the groups' own pauses have
  // grown to a minute, each fault in turn.
  for (int end = 0; end < 21; ++end) {
    const int served = (380 + 33 * end) * 60;
    SCOPED_TRACE(fmt::format("fault {} ends at {} s", end % 3, served / 60));
    // A pass fetches a file a frame, and there are 22.
    EXPECT_LE(latestReport(faults[end % 3], served), 60 * 60 + 30);
  }
}

// The work is counted in entities looked at, which no machine's speed changes; the bench gives the
// time.
TEST_F(DownloadScheduler, APassOverPresentFilesCostsNoMoreWhileAGroupOfAsManyWaits) {
  constexpr int kFiles = 5'000;
  std::vector<std::string> present;
  for (int i = 0; i < kFiles; ++i) present.push_back(fmt::format("p{}", i));
  // The default group: files that ship, listed with an unknown type so that its pass finds them,
  // and, when it is to wait, one that no mirror has.
  const std::string shaders = support::ShaderVariantsBundle().name;
  std::map<std::string, QVLib::ResourceFile> appFiles{{shaders, Listed(shaders)}};
  std::vector<QVLib::ResourceFile> listed;
  for (const std::string& name : present) {
    appFiles[name] = Listed(name);
    listed.push_back({.FileName = name, .FileSize = 1});
  }
  support::WriteBundles(App("Contents"), {support::ShaderVariantsBundle()});
  support::WriteFile(App("Contents/AppResourceConfig.json"),
                     QVLib::JsonHelper::Serialize(appFiles));
  // The group that passes: as many bundles, which arrive after it is requested.
  support::TestBundle needed = Bundle("q");
  for (int i = 1; i < kFiles; ++i) needed.dependencies.push_back(fmt::format("q{}", i));
  support::WriteBundleConfig(App("Contents"), {support::ShaderVariantsBundle(), needed});

  const auto looksOfAPass = [&](bool aGroupWaits) -> uint64_t {
    downloader.Terminate();
    ResourceManager::Instance().Terminate();
    std::filesystem::remove_all(Data("Contents"));
    auto files = listed;
    if (aGroupWaits) files.push_back(Listed("missing"));
    WriteManifest(std::move(files));
    ResourceManager::Instance().Initialize();
    downloader.Initialize(mirrors);
    const auto waiting = downloader.DefaultDownloadGroup();
    AwaitStatus(waiting, aGroupWaits ? Failure : Success);
    downloader.OnUpdate();

    const auto passing = Request("q");
    EXPECT_THAT(passing->Entities, SizeIs(kFiles));
    for (const auto& entity : passing->Entities) {
      support::WriteFile(Data("Contents/Bundles/" + entity.FileName), "bundle");
    }
    const uint64_t looked = waiting->EntityLooks();
    downloader.OnUpdate();
    EXPECT_EQ(passing->Status, Success);
    // It lacks none of those files, so it waits on.
    if (aGroupWaits) {
      EXPECT_EQ(waiting->Status, Pending);
      EXPECT_THAT(List(Prority::Low), ElementsAre(waiting));
    }
    return passing->EntityLooks() + waiting->EntityLooks() - looked;
  };
  const uint64_t alone = looksOfAPass(false);
  EXPECT_LT(alone, 5u * kFiles);
  EXPECT_LE(looksOfAPass(true), alone * 3 / 2);
}

TEST_F(DownloadScheduler, AMoreUrgentGroupTakesOverAtTheEndOfAFile) {
  Start();
  const auto slow = Request("abcd", Prority::Low);
  RunIntoFile("b");
  Request("f", Prority::Low);
  Request("e", Prority::High, [&] { EXPECT_EQ(slow->Status, Pause); });
  downloader.OnUpdate();
  EXPECT_EQ(downloader.CurrentGroup(), slow);
  primary.Release();
  AwaitEnds(3);
  EXPECT_EQ(Asked(primary), "abecdf");
  EXPECT_THAT(ends, ElementsAre("e", "abcd", "f"));
}

TEST_F(DownloadScheduler, AFailedGroupSinksOneListAPassAndRetriesOnlyWhatIsMissing) {
  Start();
  primary.Remove("Bundles/b");
  const auto group = Request("abc", Prority::High);
  AwaitStatus(group, Failure);
  EXPECT_EQ(Asked(primary), "a" + std::string(12, 'b') + "c");
  EXPECT_EQ(Asked(backup), std::string(12, 'b'));
  EXPECT_EQ(group->Entities[1].FailureCounter, 1);

  int passes = 1;
  for (const Prority prority : {Prority::Middle, Prority::Low, Prority::Low}) {
    downloader.OnUpdate();
    EXPECT_THAT(List(prority), ElementsAre(group));
    Step(1, 60);
    AwaitStatus(group, Failure);
    EXPECT_EQ(group->FailureCounter, ++passes);
  }
  EXPECT_THAT(ends, IsEmpty());

  // At the bottom, it goes behind those who have waited.
  Request("d", Prority::Low);
  primary.Serve("Bundles/b", remote["b"].File());
  AwaitEnds(1);
  Step(1, 60);
  AwaitEnds(2);
  EXPECT_THAT(ends, ElementsAre("d", "abc"));
  EXPECT_THAT(Asked(primary), testing::EndsWith("c" + std::string(36, 'b') + "db"));
}

TEST_F(DownloadScheduler, AStoppedGroupEndsItsFileAndIsPassedByUntilResumed) {
  Start();
  const auto group = Request("ab");
  const auto stopIn = [&](const std::string& file) {
    RunIntoFile(file);
    downloader.PauseDownloadGroup(group);
    primary.Release();
    AwaitStatus(group, Stop);
    EXPECT_TRUE(Stored().contains(file));
  };
  stopIn("a");
  Request("c");
  AwaitEnds(1);

  downloader.ResumeDownloadGroup(group);
  stopIn("b");
  downloader.OnUpdate();
  EXPECT_THAT(ends, ElementsAre("c"));
  downloader.ResumeDownloadGroup(group);
  AwaitEnds(2);
  EXPECT_EQ(Asked(primary), "acb");
}

TEST_F(DownloadScheduler, TheGameCanHoldANewGroupAndFailARunningOne) {
  Start();
  downloader.AutoActiveOtherDownloadGroupWhenCreate = false;
  const auto group = Request("ab");
  downloader.OnUpdate();
  EXPECT_EQ(group->Status, Stop);
  downloader.ResumeDownloadGroup(group);
  RunIntoFile("a");
  downloader.FailureDownloadGroup(group);
  primary.Release();
  RunIntoFile("b");
  EXPECT_THAT(List(Prority::Middle), ElementsAre(group));
}

TEST_F(DownloadScheduler, AFileThatCannotBeStoredFailsAndThePassGoesOn) {
  const std::string absolute = Data("absolute");
  // The part of "b", which the next write of "b" would destroy.
  WriteManifest({Listed("../outside"), Listed(absolute), Listed("b.part"), Listed("empty", 0),
                 Listed("a"), Listed("b")});
  Start();
  primary.Misbehave("Bundles/empty", {.status = 304});
  primary.Misbehave("Bundles/a", {});
  primary.Misbehave("Bundles/b", {});
  primary.Misbehave({.body = "anything"});
  std::filesystem::create_directories(Data("Contents/Bundles/a/in the way"));

  const auto group = downloader.DefaultDownloadGroup();
  AwaitStatus(group, Failure);
  std::vector<QVLib::EDownloadStatus> statuses;
  for (const auto& entity : group->Entities) statuses.push_back(entity.Status);
  EXPECT_THAT(statuses, ElementsAre(Failure, Failure, Failure, Failure, Failure, Success));
  EXPECT_THAT(support::FilesIn(Data("")), ElementsAre(Key(testing::EndsWith("Bundles/b"))));
  EXPECT_EQ(Asked(primary), "emptyab");
  EXPECT_THAT(LinesWith("[ERROR]"), SizeIs(4));

  // It can never succeed, yet it neither floods the log nor keeps others waiting. Each pass retries
  // one of its five failed files in turn, and a file that storage refuses is a line each time.
  while (group->FailureCounter <= 10) FailAgain(group);
  Request("c", Prority::Low);
  primary.Behave();
  AwaitEnds(1);
  EXPECT_THAT(LinesWith("no name that the bundle folder can keep"), SizeIs(3));
  EXPECT_THAT(LinesWith("a cannot be stored"), SizeIs(3));
}

TEST_F(DownloadScheduler, AFileThatStorageRefusesIsNotFetchedAgainBeforeThePause) {
  Start();
  std::filesystem::create_directories(Data("Contents/Bundles/a/in the way"));
  const auto group = Request("a");
  for (const double pause : {1, 2}) {
    AwaitStatus(group, Failure);
    EXPECT_TRUE(StartsAgainAfter(group, pause)) << pause;
  }
  AwaitStatus(group, Failure);
  EXPECT_EQ(Asked(primary), "aaa");
}

TEST_F(DownloadScheduler, AFileThatVanishesBeforeItsGroupEndsIsFetchedAgain) {
  Start();
  const auto group = Request("ab");
  RunIntoFile("b");
  platform::RemoveFile(Data("Contents/Bundles/a"));
  primary.Release();
  AwaitStatus(group, Failure);
  Step(1, 2);
  AwaitEnds(1);
  EXPECT_THAT(Stored(), ElementsAre(Key("a"), Key("b")));
}

TEST_F(DownloadScheduler, AHundredThousandPresentFilesArePassedWithinOneCall) {
  // Without an app file list every bundle counts as shipped, but an entry of unknown type is
  // queued.
  std::vector<QVLib::ResourceFile> files;
  for (int i = 0; i < 100'000; ++i) files.push_back({.FileName = std::to_string(i), .FileSize = 2});
  WriteManifest(std::move(files));
  ResourceManager::Instance().Initialize();
  downloader.Initialize(mirrors);
  downloader.OnUpdate();
  EXPECT_EQ(downloader.DefaultDownloadGroup()->Status, Success);
  EXPECT_EQ(downloader.DefaultDownloadGroup()->TotalDownloadSize, 200'000);
}

TEST_F(DownloadScheduler, ABundleBeyondTheUsualBodyLimitArrivesWhenTheManifestGivesItsSize) {
  const uint64_t size = platform::HttpOptions::kDefaultBodyLimit + 1;
  WriteManifest({Listed("large", size)});
  Start();
  primary.Serve("Bundles/large", platform::Bytes(size, 'x'));
  const auto group = downloader.DefaultDownloadGroup();
  ASSERT_TRUE(RunUntil([&] { return group->Status == Success || group->Status == Failure; }));
  EXPECT_EQ(platform::FileSize(Data("Contents/Bundles/large")), size);
}

}  // namespace
