#include "client/update/package_updater.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "client/core/json_helper.h"
#include "platform/base/text.h"
#include "platform/device/application.h"
#include "tests/client/update/pipeline.h"

namespace ZR {
namespace {

using enum UpdateStatus;
using support::Lines;
using support::WriteFile;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::SizeIs;

constexpr const char* kPackage = "PackageFiles/p.zip";

/// Counts the reads of the files in a folder, by their names there.
class ReadsInFolder {
 public:
  explicit ReadsInFolder(const std::string& folder)
      : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (watch_ < 0 || inotify_add_watch(watch_, folder.c_str(), IN_ACCESS) < 0) {
      throw std::system_error(errno, std::generic_category(), folder);
    }
  }
  ~ReadsInFolder() { close(watch_); }

  /// Since it was made or last asked. Reads that follow each other with no other event count once.
  int Of(const std::string& name) const {
    int reads = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t length; (length = read(watch_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && event->name == name) ++reads;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return reads;
  }

 private:
  int watch_;
};

class Package : public Pipeline {
 protected:
  Package() {
    Offer({{"ResSetting.json", R"({"ResVersion": "1.1.0"})"},
           {"./UpdaterManifest.json", "the list"},
           {"Bundles/", ""},
           {"Bundles/a.ab", bundle},
           {"config", "new"}});
  }

  void Offer(const support::ZipEntries& entries) {
    archive = support::MakeZip(entries);
    entity = {"1.0.0",
              "1.1.0",
              "p.zip",
              std::ssize(archive),
              platform::ToUpper(platform::Md5::Of(archive)),
              static_cast<int>(entries.size())};
    Serve(kPackage, archive);
    List();
  }

  /// Between a package of other versions and a later one of the same.
  void List() {
    const PackageUpdaterManifest manifest{
        .BaseVersion = "1.0.0",
        .Files = {{{"1.0", "1.1.0", "other.zip"}, entity, {"1.0.0", "1.1.0", "later.zip"}}}};
    ServeConfig("PackageUpdaterManifest.json", QVLib::JsonHelper::Serialize(manifest));
  }

  void ExpectInstalled(const std::string& version = "1.1.0") {
    EXPECT_EQ(Seen().back(), UPDATE_FINISH);
    EXPECT_EQ(InstalledVersion(), version);
    Files files = StoredFiles();
    EXPECT_THAT(files, ElementsAre(Key("Bundles/a.ab"), Key("ResSetting.json"),
                                   Key("UpdaterManifest.json"), Key("config")));
    EXPECT_TRUE(files["Bundles/a.ab"] == bundle);
  }

  void ExpectFailed(const std::string& text = "Local_Pre_11") {
    EXPECT_EQ(Seen().back(), ERROR_OCCUR);
    EXPECT_EQ(events.back().Msg, text);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const auto& event) { return event.Status == ERROR_OCCUR; }),
              1);
    EXPECT_FALSE(Saw(UPDATE_FINISH));
    EXPECT_EQ(InstalledVersion(), "1.0.0");
  }

  /// Runs once, and answers what the mirrors sent after the announcement, which comes once the
  /// settings files are in: the bytes of the package.
  uint64_t SentForThePackage() {
    const auto sent = [&] { return primary.BytesSent() + backup.BytesSent(); };
    uint64_t announced = sent();
    on_event = [&](const UpdatingEventArgs& event) {
      if (event.Status == HAVE_UPDATE) announced = sent();
    };
    Run();
    on_event = nullptr;
    return sent() - announced;
  }

  const platform::Bytes bundle = support::RandomBytes(400'000);
  platform::Bytes archive;
  PackageFileEntity entity;
};

TEST_F(Package, IsAnnouncedThenDownloadedCheckedAndUnzipped) {
  go_ahead = false;
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Saw(HAVE_UPDATE); }));
  Step(20);
  EXPECT_THAT(Asked(primary, kPackage), IsEmpty());
  EXPECT_EQ(Last(HAVE_UPDATE).TotalSize, archive.size());
  EXPECT_EQ(Last(HAVE_UPDATE).Msg, "1.1.0");
  EXPECT_EQ(manager.GetPackageFileType(), EPackageFileType::Mini);

  go_ahead = true;
  on_event = [&](const UpdatingEventArgs& event) {
    // Neither record may vouch for files that are still to come.
    const bool finished = event.Status == UPDATE_FINISH;
    EXPECT_EQ(InstalledVersion(), finished ? "1.1.0" : "1.0.0");
    EXPECT_EQ(platform::FileExists(Stored("UpdaterManifest.json")), finished);
  };
  EXPECT_THAT(RunOn(), ElementsAre(GET_CUR_VERSION, HAVE_UPDATE, UPDATING, START_UNZIP, UNZIPPING,
                                   UPDATE_FINISH));
  ExpectInstalled();
  EXPECT_EQ(Last(UPDATING).NowSize, archive.size());
  EXPECT_EQ(std::pair(Last(UNZIPPING).NowSize, Last(UNZIPPING).TotalSize), std::pair(5ul, 5ul));
  EXPECT_THAT(Asked(primary, "PackageFiles"), ElementsAre(kPackage));
  EXPECT_THAT(LinesWith("[ERROR]"), IsEmpty());
}

TEST_F(Package, ARedirectNamesThePackageAndTheVersion) {
  entity.ToVersion = "1.0.5";
  ServeConfig("Redirect_ResSetting.json",
              QVLib::JsonHelper::Serialize(RedirectResSetting{{entity}}));
  ServeConfig("PackageUpdaterManifest.json", "");
  Run();
  ExpectInstalled("1.0.5");
  EXPECT_EQ(manager.GetPackageFileType(), EPackageFileType::None);
}

TEST_F(Package, AnInterruptedDownloadIsResumedByTheNextStart) {
  primary.Misbehave(kPackage, {.hold_after = 1000}, 1);
  Start();
  ASSERT_TRUE(PumpUntil([&] { return platform::FileSize(Stored("p.zip.tmp")) == 1000u; }));
  manager.Terminate();
  primary.Release();
  Step(20);
  EXPECT_THAT(Seen(), ElementsAre(GET_CUR_VERSION, HAVE_UPDATE, UPDATING));

  primary.Misbehave(kPackage, {.cut_after = 500}, 1);
  Run();
  ExpectInstalled();
  EXPECT_EQ(Last(HAVE_UPDATE).TotalSize, archive.size() - 1000);
  EXPECT_EQ(std::pair(Last(UPDATING).NowSize, Last(UPDATING).TotalSize),
            std::pair(archive.size(), archive.size()));
  EXPECT_THAT(Asked(primary, kPackage), ElementsAre(kPackage, "PackageFiles/p.zip bytes=1000-",
                                                    "PackageFiles/p.zip bytes=1500-"));
}

// The digest kept while writing goes on across a cut within the start, so the package is never
// read back to be checked, which for 1 GiB would hold one frame for over a second. A later start
// has no digest of what an earlier one wrote, and reads it.
TEST_F(Package, ACutWithinTheStartKeepsTheDigestOfWhatWasWritten) {
  const auto readsOfTheTmp = [&] {
    platform::CreateFolders(Stored(""));
    const ReadsInFolder reads(Stored(""));
    Run();
    ExpectInstalled();
    return reads.Of("p.zip.tmp");
  };
  primary.Misbehave(kPackage, {.cut_after = 100'000}, 1);
  EXPECT_EQ(readsOfTheTmp(), 0);
  EXPECT_THAT(Asked(primary, kPackage), ElementsAre(kPackage, "PackageFiles/p.zip bytes=100000-"));

  ForgetStoredFiles();
  WriteFile(Stored("p.zip.tmp"), archive.substr(0, 100'000));
  EXPECT_GT(readsOfTheTmp(), 0);
}

TEST_F(Package, OnlyTheRangeThatWasAskedForIsAppended) {
  const std::tuple<const char*, support::Fault, size_t> cases[] = {
      {"the whole file", {.ignore_range = true}, 1},
      {"another range", {.range_from = 999}, 2},
      {"no content", {.status = 204}, 2},
      {"not modified", {.status = 304}, 2},
      {"no such range", {.status = 416}, 2},
  };
  for (const auto& [what, fault, requests] : cases) {
    SCOPED_TRACE(what);
    const size_t before = Asked(primary, kPackage).size();
    ForgetStoredFiles();
    WriteFile(Stored("p.zip.tmp"), archive.substr(0, 1000));
    primary.Misbehave(kPackage, fault, 1);
    Run();
    ExpectInstalled();
    EXPECT_EQ(Last(UPDATING).NowSize, archive.size());
    EXPECT_EQ(Asked(primary, "PackageFiles/p.zip").size() - before, requests);
  }
}

TEST_F(Package, WhatAnEarlierRunLeftWholeIsNotDownloadedAgain) {
  for (const char* name : {"p.zip.tmp", "p.zip"}) {
    ForgetStoredFiles();
    WriteFile(Stored(name), archive);
    EXPECT_THAT(
        Run(), ElementsAre(GET_CUR_VERSION, CONTINUE_UNZIP, START_UNZIP, UNZIPPING, UPDATE_FINISH));
    ExpectInstalled();
  }
  EXPECT_THAT(Asked(primary, kPackage), IsEmpty());

  ForgetStoredFiles();
  WriteFile(Stored("p.zip"), "another package");
  WriteFile(Stored("p.zip.tmp"), platform::Bytes(archive.size(), 'x'));
  Run();
  ExpectFailed();
  Run();
  ExpectInstalled();
}

TEST_F(Package, EachMirrorGetsFiveTriesAndEachGoesOnFromTheLast) {
  primary.Misbehave(kPackage, {.cut_after = 1000});
  backup.Misbehave(kPackage, {.status = 500}, 10);
  Run();
  ExpectFailed();
  EXPECT_THAT(
      Asked(primary, kPackage),
      ElementsAre(kPackage, "PackageFiles/p.zip bytes=1000-", "PackageFiles/p.zip bytes=2000-",
                  "PackageFiles/p.zip bytes=3000-", "PackageFiles/p.zip bytes=4000-"));
  // The configured root is listed twice, with the version and without.
  EXPECT_EQ(Asked(backup, kPackage), Lines(10, "PackageFiles/p.zip bytes=5000-"));
  EXPECT_THAT(LinesWith("use backup url, tring again: "), SizeIs(2));
  EXPECT_EQ(platform::FileSize(Stored("p.zip.tmp")), 5000u) << "kept for the next start";

  Run();
  ExpectInstalled();
  EXPECT_EQ(Asked(backup, kPackage).back(), "PackageFiles/p.zip bytes=10000-");
}

// An answer that goes on from the earlier ones may join the right rest to a start that is not the
// package's (a proxy, a mirror in mid-sync). Where the whole then fails its check, the start
// fetches the package once more from its first byte, as a failed try.
TEST_F(Package, AJoinedPackageThatFailsItsCheckIsFetchedWholeOnceMore) {
  platform::Bytes stale = archive;
  for (size_t i = 0; i < 100; ++i) stale[20 * i] ^= 0x20;
  const auto installedAfter = [&] {
    const size_t before = Asked(primary, kPackage).size();
    Run();
    ExpectInstalled();
    const Lines asked = Asked(primary, kPackage);
    return Lines(asked.begin() + before, asked.end());
  };
  const std::pair<const char*, support::Fault> rests[] = {
      {"a stale start", {}},
      {"a rest that runs on", {.body = archive + "more"}},
  };
  for (const auto& [what, rest] : rests) {
    SCOPED_TRACE(what);
    ForgetStoredFiles();
    const bool staleStart = rest.body == std::nullopt;
    primary.Misbehave(kPackage, {.body = staleStart ? stale : archive, .cut_after = 4000}, 1);
    primary.Misbehave(kPackage, rest, 1);
    EXPECT_THAT(installedAfter(),
                ElementsAre(kPackage, "PackageFiles/p.zip bytes=4000-", kPackage));
  }

  // A stale start that an earlier start left is fetched again too.
  ForgetStoredFiles();
  WriteFile(Stored("p.zip.tmp"), stale.substr(0, 4000));
  EXPECT_THAT(installedAfter(), ElementsAre("PackageFiles/p.zip bytes=4000-", kPackage));
}

// An answer that announces no length ends with its connection, so a cut of it looks whole to the
// HTTP layer. One that leaves the package short of its size is a cut all the same, whatever told
// its end: a failed try of the mirror, and the next try, in this start or the next, goes on from
// what the ".tmp" holds. Nothing is sent twice.
TEST_F(Package, AnAnswerThatEndsShortOfThePackageIsACut) {
  // Starts until the package is installed: how many, and what the mirrors sent of the package.
  const auto startsToInstall = [&](uint64_t* package) {
    *package = 0;
    int starts = 1;
    for (;; ++starts) {
      *package += SentForThePackage();
      if (Seen().back() == UPDATE_FINISH || starts == 5) break;
      EXPECT_TRUE(platform::FileExists(Stored("p.zip.tmp"))) << "kept for the next start";
    }
    ExpectInstalled();
    return starts;
  };
  struct Case {
    const char* what;
    uint64_t held;
    support::Fault fault;
    Lines asked;
  };
  const std::string range = "PackageFiles/p.zip bytes=";
  const Case cases[] = {
      {"a right start, then one such cut",
       100'000,
       {.cut_after = 100'000, .unannounced = true},
       {range + "100000-", range + "200000-"}},
      {"an answer from byte 0 cut so",
       0,
       {.cut_after = 100'000, .unannounced = true},
       {kPackage, range + "100000-"}},
      {"a whole answer that its length says is short",
       0,
       {.body = archive.substr(0, 1000)},
       {kPackage, range + "1000-"}},
      {"a right start, then a rest that its length says ends early",
       4000,
       {.body = archive.substr(0, archive.size() - 10)},
       {range + "4000-", range + std::to_string(archive.size() - 10) + "-"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ForgetStoredFiles();
    if (test.held > 0) WriteFile(Stored("p.zip.tmp"), archive.substr(0, test.held));
    primary.Misbehave(kPackage, test.fault, 1);
    const size_t before = Asked(primary, kPackage).size();
    uint64_t package = 0;
    EXPECT_EQ(startsToInstall(&package), 1);
    EXPECT_EQ(package, archive.size() - test.held);
    const Lines asked = Asked(primary, kPackage);
    EXPECT_EQ(Lines(asked.begin() + before, asked.end()), test.asked);
    primary.Behave();
  }

  // Every answer of every mirror cut so after 20,000 bytes: the fifteen tries of the first start
  // bring 300,000, the second start the rest.
  ForgetStoredFiles();
  for (support::Mirror* mirror : {&primary, &backup}) {
    mirror->Misbehave(kPackage, {.cut_after = 20'000, .unannounced = true});
  }
  uint64_t package = 0;
  EXPECT_EQ(startsToInstall(&package), 2);
  EXPECT_EQ(package, archive.size());
}

// Where every whole answer brings a stale start that is cut, and every answer that goes on brings
// the right rest, the start fetches the package whole once more, and ends on the error page when
// that ends joined and wrong too, as a package that came whole and wrong does. So it costs twice
// the package, not what the tries of every mirror would bring.
TEST_F(Package, AStaleStartThatComesEveryTimeCostsThePackageTwice) {
  platform::Bytes stale = archive;
  for (size_t i = 0; i < 100; ++i) stale[20 * i] ^= 0x20;
  for (support::Mirror* mirror : {&primary, &backup}) {
    mirror->Misbehave(kPackage, {.for_range = false, .body = stale, .cut_after = 4000});
  }
  EXPECT_EQ(SentForThePackage(), 2 * archive.size());
  ExpectFailed();
  const std::string rest = "PackageFiles/p.zip bytes=4000-";
  EXPECT_THAT(Asked(primary, kPackage), ElementsAre(kPackage, rest, kPackage, rest));
  EXPECT_THAT(Asked(backup, kPackage), IsEmpty());
  // As after a whole answer that fails its check.
  EXPECT_FALSE(platform::FileExists(Stored("p.zip.tmp")));
  EXPECT_FALSE(platform::FileExists(Stored("PackageInProgress.json")));
}

TEST_F(Package, AMirrorThatFailedASettingsFileIsTriedLastForThePackage) {
  primary.Misbehave({.status = 503});
  Run();
  ExpectInstalled();
  EXPECT_EQ(primary.Paths(), Lines(5, "1.1.0/AppSetting.json"));
  EXPECT_THAT(Asked(backup, kPackage), ElementsAre(kPackage));
}

TEST_F(Package, NoRetryIsSentOnceTheApplicationQuits) {
  primary.Misbehave(kPackage, {.status = 500});
  platform::Application::Quit();
  Run();
  ExpectFailed();
  EXPECT_THAT(Asked(primary, kPackage), SizeIs(1));
}

TEST_F(Package, AWrongBodyIsNeverUnzipped) {
  const std::pair<const char*, support::Fault> cases[] = {
      {"other bytes", {.body = platform::Bytes(archive.size(), 'x')}},
      {"too long", {.body = archive + "x"}},
      {"endless", {.endless = true}},
  };
  for (const auto& [what, fault] : cases) {
    SCOPED_TRACE(what);
    primary.Misbehave(kPackage, fault, 1);
    Run();
    ExpectFailed();
    EXPECT_THAT(StoredFiles(), IsEmpty());
  }
  entity.MD5 = platform::ToLower(entity.MD5);
  List();
  Run();
  ExpectFailed();
}

TEST_F(Package, SizesBeyond32BitsStayWhole) {
  entity.FileSize = int64_t{4097} << 20;
  List();
  go_ahead = false;
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Saw(HAVE_UPDATE); }));
  EXPECT_EQ(Last(HAVE_UPDATE).TotalSize, uint64_t{4097} << 20);

  WriteFile(Stored("p.zip.tmp"), "");
  std::filesystem::resize_file(Stored("p.zip.tmp"), uint64_t{4096} << 20);
  go_ahead = true;
  Run();
  EXPECT_EQ(Last(HAVE_UPDATE).TotalSize, 1u << 20);
  EXPECT_EQ(Asked(primary, kPackage).at(0), "PackageFiles/p.zip bytes=4294967296-");
}

TEST_F(Package, ItsNameCannotReachOtherFiles) {
  WriteFile(Data("victim"), "kept");
  WriteFile(Stored("ResSetting.json"), R"({"ResVersion": "1.0.0"})");
  const Files before = StoredFiles();
  for (const std::string& name : Lines{"../victim", Data("victim"), "", "x/../ResSetting.json",
                                       "PackageInProgress.json", "config.part"}) {
    entity.FileName = name;
    List();
    EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, ERROR_OCCUR)) << name;
    EXPECT_EQ(StoredFiles(), before) << name;
  }
}

TEST_F(Package, AFailedUnzipKeepsTheOldVersion) {
  Offer({{"ResSetting.json", R"({"ResVersion": "1.1.0"})"},
         {"ResSetting.json.part/", ""},
         {"UpdaterManifest.json", "the list"},
         {"first", "1"},
         {"../escaped", "2"}});
  Run();
  ExpectFailed("Local_Pre_12");
  EXPECT_THAT(platform::ListFolder(Stored("")),
              ElementsAre("Bundles", "PackageInProgress.json", "first", "p.zip"));
  EXPECT_THAT(platform::ListFolder(Data("")), ElementsAre("Contents"));
}

TEST_F(Package, ANameThatTheWriterUsesAsideIsRefusedBeforeAnythingIsWritten) {
  // Writing "Bundles/a.ab" puts "Bundles/a.ab.part" aside first, which would destroy a file of that
  // name: one that the package brings, or one that is here already and that its manifest lists.
  // A folder of such a name would stand in that write's way.
  const UpdaterManifest listing{.Files = {{{EUpdateFileType::Bundle, "a.ab.part"}}}};
  const std::pair<std::string, support::ZipEntries> cases[] = {
      {"Bundles/a.ab.part",
       {{"Bundles/", ""}, {"Bundles/a.ab", bundle}, {"Bundles/a.ab.part", ""}}},
      {"a.ab.part",
       {{"UpdaterManifest.json", QVLib::JsonHelper::Serialize(listing)},
        {"Bundles/", ""},
        {"Bundles/a.ab", bundle}}},
      {"sub.part/", {{"sub.part/", ""}}},
  };
  for (const auto& [name, entries] : cases) {
    SCOPED_TRACE(name);
    ForgetStoredFiles();
    WriteFile(Stored("Bundles/a.ab.part"), "installed");
    Offer(entries);
    Run();
    ExpectFailed("Local_Pre_12");
    EXPECT_THAT(LinesWith("cannot use p.zip: no file can be named " + name), SizeIs(1));
    EXPECT_THAT(StoredFiles(), ElementsAre(testing::Pair("Bundles/a.ab.part", "installed"),
                                           Key("PackageInProgress.json"), Key("p.zip")));
    EXPECT_THAT(platform::ListFolder(Stored("")), testing::Not(testing::Contains("sub.part")));
  }
}

TEST_F(Package, AnEntryThatWouldReplaceThePackageItselfFailsTheUnzip) {
  for (const std::string& name : Lines{"p.zip", "Bundles/../p.zip.tmp"}) {
    SCOPED_TRACE(name);
    ForgetStoredFiles();
    Offer({{"ResSetting.json", R"({"ResVersion": "1.1.0"})"},
           {"UpdaterManifest.json", "the list"},
           {"Bundles/", ""},
           {name, "not the package"}});
    Run();
    ExpectFailed("Local_Pre_12");
    EXPECT_THAT(LinesWith("would replace the package"), SizeIs(1));
    EXPECT_TRUE(StoredFiles()["p.zip"] == archive) << "kept whole for the next start";
    EXPECT_FALSE(platform::FileExists(Stored("p.zip.tmp")));
  }
}

TEST_F(Package, WhatIsLeftOfAPackageThatIsNoLongerOfferedIsRemoved) {
  const support::ZipEntries good = {{"ResSetting.json", R"({"ResVersion": "1.1.0"})"},
                                    {"UpdaterManifest.json", "the list"},
                                    {"Bundles/", ""},
                                    {"Bundles/a.ab", bundle},
                                    {"config", "new"}};
  // Leaves the part of p.zip, or p.zip itself after an unzip that failed at its first entry.
  const auto fail = [&](bool atUnzip) {
    ForgetStoredFiles();
    if (atUnzip) {
      Offer({{"../escaped", ""}});
    } else {
      Offer(good);
      for (support::Mirror* mirror : {&primary, &backup})
        mirror->Misbehave(kPackage, {.cut_after = 1000});
    }
    Run();
    ExpectFailed(atUnzip ? "Local_Pre_12" : "Local_Pre_11");
    primary.Behave();
    backup.Behave();
    ASSERT_TRUE(platform::FileExists(Stored(atUnzip ? "p.zip" : "p.zip.tmp")));
  };

  for (const bool atUnzip : {false, true}) {
    SCOPED_TRACE(atUnzip ? "a failed unzip" : "a download cut short");
    fail(atUnzip);
    Offer(good);
    entity.FileName = "q.zip";
    Serve("PackageFiles/q.zip", archive);
    List();
    Run();
    ExpectInstalled();
    EXPECT_THAT(LinesWith("removed what was left of the package p.zip"), SizeIs(1));
  }

  // An update by single files needs no package either. It also takes what a kill left of a write of
  // the record. A file under the package's name that is not the package, or a record that leads
  // outside, is not the client's to remove.
  fail(false);
  WriteFile(Stored("p.zip"), "not the package");
  WriteFile(Stored("PackageInProgress.json.part"), R"({"FileName")");
  ServeConfig("PackageUpdaterManifest.json", "");
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, NO_UPDATE));
  EXPECT_THAT(StoredFiles(), ElementsAre(Key("ResSetting.json"), Key("p.zip")));
  EXPECT_EQ(StoredFiles()["p.zip"], "not the package");

  // Nor does a release that is taken back, after which the server names the local version again.
  fail(false);
  ServeConfig("ResSetting.json", R"({"ResVersion": "1.0.0"})");
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, NO_UPDATE));
  EXPECT_THAT(LinesWith("removed what was left of the package p.zip"), SizeIs(1));
  EXPECT_FALSE(platform::FileExists(Stored("p.zip.tmp")));
  EXPECT_FALSE(platform::FileExists(Stored("PackageInProgress.json")));
  ServeConfig("ResSetting.json", R"({"ResVersion": "1.1.0"})");

  ForgetStoredFiles();
  WriteFile(Data("victim"), "kept");
  WriteFile(Stored("PackageInProgress.json"),
            QVLib::JsonHelper::Serialize(PackageFileEntity{
                .FileName = "../victim", .MD5 = platform::ToUpper(platform::Md5::Of("kept"))}));
  Run();
  EXPECT_EQ(platform::ReadFile(Data("victim")), "kept");
}

TEST_F(Package, WhatAKillLeftOfTheFirstWriteOfTheRecordGoesOnEveryRoad) {
  const std::pair<const char*, std::function<void()>> roads[] = {
      {"by single files", [&] { ServeConfig("PackageUpdaterManifest.json", ""); }},
      {"with nothing to update",
       [&] { ServeConfig("ResSetting.json", R"({"ResVersion": "1.0.0"})"); }},
      {"by a package",
       [&] {
         ServeConfig("ResSetting.json", R"({"ResVersion": "1.1.0"})");
         List();
       }},
  };
  for (const auto& [road, setup] : roads) {
    SCOPED_TRACE(road);
    // The record's part is all there is: the package's own files come after the record.
    ForgetStoredFiles();
    WriteFile(Stored("PackageInProgress.json.part"), R"({"FileName")");
    setup();
    Run();
    EXPECT_THAT(platform::ListFolder(Stored("")),
                testing::Each(testing::Not(testing::StartsWith("PackageInProgress"))));
  }
}

TEST_F(Package, AFailedWriteIsAnErrorAndTheNextStartFinishes) {
  {
    const FileSizeLimit limit(200'000);
    Run();
  }
  ExpectFailed();

  platform::CreateFolders(Stored("ResSetting.json.part"));
  Run();
  ExpectFailed();
  EXPECT_TRUE(Saw(UNZIPPING));

  std::filesystem::remove(Stored("ResSetting.json.part"));
  Run();
  ExpectInstalled();
}

TEST_F(Package, AnyHandlerMayTerminateAndTheNextStartFinishes) {
  for (const UpdateStatus status :
       {GET_CUR_VERSION, HAVE_UPDATE, UPDATING, START_UNZIP, UNZIPPING}) {
    SCOPED_TRACE(testing::PrintToString(status));
    ForgetStoredFiles();
    on_event = [&](const UpdatingEventArgs& event) {
      if (event.Status == status) manager.Terminate();
    };
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Saw(status); }));
    ASSERT_TRUE(PumpUntil([frames = 0]() mutable { return ++frames > 20; }));
    EXPECT_EQ(Seen().back(), status);
    EXPECT_EQ(InstalledVersion(), "1.0.0");
    EXPECT_EQ(platform::FileExists(Stored("config")), status == UNZIPPING) << "an unzip goes on";

    on_event = nullptr;
    Run();
    ExpectInstalled();
  }
}

TEST_F(Package, TerminateAlsoStopsAPackageThatIsAlreadyHere) {
  const std::tuple<const char*, platform::Bytes, UpdateStatus> cases[] = {
      {"p.zip", archive, CONTINUE_UNZIP},
      {"p.zip", archive, START_UNZIP},
      {"p.zip.tmp", archive, CONTINUE_UNZIP},
      {"p.zip.tmp", platform::Bytes(archive.size(), 'x'), CONTINUE_UNZIP},
  };
  for (const auto& [name, content, status] : cases) {
    SCOPED_TRACE(name);
    ForgetStoredFiles();
    WriteFile(Stored(name), content);
    on_event = [&, stop = status](const UpdatingEventArgs& event) {
      if (event.Status == stop) manager.Terminate();
    };
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Saw(CONTINUE_UNZIP); }));
    Step(20);
    EXPECT_EQ(Seen().back(), status);
    EXPECT_THAT(StoredFiles(), ElementsAre(Key(name)));
  }
}

TEST_F(Package, ARestartTakesOverFromTheUnzipOfTheRunBefore) {
  support::ZipEntries entries{{"UpdaterManifest.json", "the list"}};
  for (int i = 0; i < 50; ++i) entries.emplace_back(std::to_string(i), "");
  Offer(entries);
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Saw(UNZIPPING); }));
  EXPECT_THAT(Run(),
              ElementsAre(GET_CUR_VERSION, CONTINUE_UNZIP, START_UNZIP, UNZIPPING, UPDATE_FINISH));
  EXPECT_THAT(StoredFiles(), SizeIs(entries.size() + 1));
}

TEST_F(Package, ItsLinesTellEachStep) {
  const std::string url = primary.Url() + "/" + kPackage, backupUrl = backup.Url() + "/" + kPackage;
  const std::string fail = "Internal Server Error. file:" + url;
  const std::string md5 = entity.MD5, wrong = platform::Bytes(archive.size(), 'x');
  const std::string wrongMd5 = platform::ToUpper(platform::Md5::Of(wrong));
  const std::string size = std::to_string(archive.size());
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::vector<std::pair<std::string, size_t>> lines;
  };
  const Case cases[] = {
      {"retried, then taken from the backup",
       [&] { primary.Misbehave(kPackage, {.status = 500}); },
       {{"[DEFAULT]:请求下载资源包: p.zip", 1},
        {"[DEFAULT]:Have Update,to be confirmed", 1},
        {"[DEFAULT]:start download expension res: " + url, 5},
        {"[ERROR]:download failure,abort request: Internal Server Error", 5},
        {"[ERROR]:download newest res data fail: " + fail, 5},
        {"[ERROR]:tring again 0: " + fail, 1},
        {"[ERROR]:tring again 3: " + fail, 1},
        {"[ERROR]:use backup url, tring again: Internal Server Error. file:" + backupUrl, 1},
        {"[DEFAULT]:start download expension res: " + backupUrl, 1},
        {"[DEFAULT]:download success", 1},
        {"[DEFAULT]:验证扩展包,大小是否匹配服务器: True=" + size + " -> " + size + " ", 1},
        {"[DEFAULT]:download res p.zip finished", 1},
        {"[DEFAULT]:验证扩展包,MD5是否匹配服务器: True=" + md5 + " -> " + md5 + " ", 1},
        {"[DEFAULT]:start unzip expension res", 1},
        {"[DEFAULT]:Unzip Progress: 1 / 5", 1},
        {"[DEFAULT]:Unzip Progress: 5 / 5", 1},
        {"[DEFAULT]:unzip OnFinished: True", 1},
        {"[DEFAULT]:删除扩展包zip资源", 1}}},
      {"resumed",
       [&] { WriteFile(Stored("p.zip.tmp"), archive.substr(0, 1000)); },
       {{"[DEFAULT]:断点续传，请求下载资源包: p.zip", 1}}},
      {"whole from the run before",
       [&] { WriteFile(Stored("p.zip.tmp"), archive); },
       {{"[DEFAULT]:存在完整的缓存压缩包,开始解压:p.zip", 1}}},
      {"downloaded and renamed by the run before",
       [&] { WriteFile(Stored("p.zip"), archive); },
       {{"[DEFAULT]:存在未解压的压缩包,开始解压:p.zip", 1}}},
      {"another package under its name",
       [&] { WriteFile(Stored("p.zip"), "another"); },
       {{"[DEFAULT]:资源包不匹配，删除旧资源包，并重新下载", 1},
        {"[DEFAULT]:请求下载资源包: p.zip", 1}}},
      {"other bytes",
       // At whichever mirror is first: the primary has failed a fetch by now.
       [&] {
         for (support::Mirror* mirror : {&primary, &backup}) {
           mirror->Misbehave(kPackage, {.body = wrong}, 1);
         }
       },
       {{"[DEFAULT]:验证扩展包,MD5是否匹配服务器: False=" + wrongMd5 + " -> " + md5 + " ", 1},
        {"[DEFAULT]:压缩包不匹配,弹出提示框 并结束.", 1}}},
      {"an entry that cannot be written",
       [&] { platform::CreateFolders(Stored("config")); },
       {{"[DEFAULT]:unzip OnFinished: False", 1}}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    ForgetStoredFiles();
    each.setup();
    Run();
    for (const auto& [line, count] : each.lines) {
      EXPECT_EQ(std::ranges::count(Infos(), line) + std::ranges::count(Errors(), line), count)
          << line;
    }
    primary.Behave();
    backup.Behave();
  }
}

// A cut costs what it cut off and no more: a retry asks for the rest, as a later start does, and
// the whole file is checked at the end.
TEST_F(Package, ARetryGoesOnFromWhatTheTemporaryFileHolds) {
  const uint64_t size = archive.size(), third = size / 3 + 1;
  const std::string range = "PackageFiles/p.zip bytes=";
  struct Case {
    const char* what;
    std::vector<support::Fault> answers;
    Lines asked;
    uint64_t sent;
  };
  const Case cases[] = {
      {"cut once", {{.cut_after = 300'000}}, {kPackage, range + "300000-"}, size},
      {"every answer cut",
       {{.cut_after = third}, {.cut_after = third}, {.cut_after = third}},
       {kPackage, range + std::to_string(third) + "-", range + std::to_string(2 * third) + "-"},
       size},
      {"the rest, then the whole file in place of it",
       {{.cut_after = 1000}, {.ignore_range = true}},
       {kPackage, range + "1000-"},
       1000 + size},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ForgetStoredFiles();
    primary.Behave();
    for (const support::Fault& answer : test.answers) primary.Misbehave(kPackage, answer, 1);
    const size_t before = Asked(primary, kPackage).size();
    std::vector<uint64_t> progress;
    on_event = [&](const UpdatingEventArgs& event) {
      if (event.Status == UPDATING) progress.push_back(event.NowSize);
    };
    go_ahead = false;
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Saw(HAVE_UPDATE); }));
    const uint64_t settings = primary.BytesSent();
    go_ahead = true;
    RunOn();
    ExpectInstalled();
    const Lines asked = Asked(primary, kPackage);
    EXPECT_EQ(Lines(asked.begin() + before, asked.end()), test.asked);
    EXPECT_EQ(primary.BytesSent() - settings, test.sent);
    EXPECT_EQ(progress.back(), size);
    if (test.sent == size) {
      EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    }
  }
}

TEST_F(Package, APoorNetworkIsReportedOnce) {
  DownloadSpeedMonitor monitor;
  monitor.OnRequestStart();
  uint64_t downloaded = 0;
  const auto receive = [&](uint64_t kb, double seconds) {
    Step(1, seconds);
    monitor.OnProgress(downloaded += kb * 1024, 0);
    return LinesWith("Poor Network DataLogMain").size();
  };
  EXPECT_EQ(receive(20'000, 1), 0u);
  EXPECT_THAT(LinesWith("download process: "),
              ElementsAre("[DEFAULT]:download process: 20480000/0 (0), 20000K [ 20000 K/s ]"));
  EXPECT_EQ(receive(10'000, 100), 0u);
  EXPECT_THAT(LinesWith("Poor Network Info:"),
              ElementsAre("[DEFAULT]:Poor Network Info:10000 K lowspeed 100 K/s "));
  EXPECT_EQ(receive(500, 0), 0u);
  EXPECT_EQ(receive(240, 10), 1u);
  EXPECT_EQ(receive(240, 10), 1u);
}

}  // namespace
}  // namespace ZR
