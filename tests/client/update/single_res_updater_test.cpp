/*
 * Checks updates that fetch files one by one from a manifest, from the comparison with the local
 * record to the saved version. The helpers both serve a file and return its manifest entry, and
 * `Offer` publishes the entries; a test then breaks a mirror or the disk, runs the pipeline, and
 * compares statuses, requests, stored files and the saved manifest. Several tests run more than
 * once on the same data folder, because what one run records decides what the next one fetches.
 */
#include <fmt/core.h>

#include <filesystem>

#include "client/core/json_helper.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "tests/client/update/pipeline.h"

namespace ZR {
namespace {

using enum UpdateStatus;
using QVLib::JsonHelper;
using support::Lines;
using support::WriteFile;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::SizeIs;

class SingleFiles : public Pipeline {
 protected:
  /// Serves a bundle whose content is its hash, three times over.
  UpdateFileEntity Bundle(const std::string& name, const std::string& hash) {
    // The mirror knows a bundle by its hash, the data folder by its name: `Bundle("a", "h1")` is
    // fetched from "Bundles/h1" and stored as "Bundles/a", with the 6 bytes "h1h1h1". A total of
    // 18 therefore means three bundles with hashes of two letters.
    const platform::Bytes content = hash + hash + hash;
    Serve("Bundles/" + hash, content);
    return {EUpdateFileType::Bundle, name, std::ssize(content), platform::Md5::Of(content), hash};
  }

  UpdateFileEntity Config(const std::string& name, const platform::Bytes& content) {
    ServeConfig(name, content);
    // Carries no MD5, and the same hash whatever the content, so a recorded config reads as its
    // name and "=new".
    return {EUpdateFileType::Config, name, std::ssize(content), "", "new"};
  }

  void Offer(std::vector<UpdateFileEntity> files) {
    // Replaces the manifest on both mirrors. The entries are built before this call, so even an
    // entry for "UpdaterManifest.json" itself, which serves its own content at this path, is
    // overwritten here.
    ServeConfig("UpdaterManifest.json", JsonHelper::Serialize(UpdaterManifest{
                                            .ResManifestType = EResManifestType::MiniPackage,
                                            .Version = "1.1.0",
                                            .Files = std::move(files)}));
  }

  void OfferThree() { Offer({Bundle("a", "h1"), Bundle("b", "h2"), Bundle("c", "h3")}); }

  UpdaterManifest SavedManifest() const {
    return JsonHelper::Deserialize<UpdaterManifest>(
               platform::ReadFile(Stored("UpdaterManifest.json")))
        .value();
  }

  Lines Recorded() const {
    const UpdaterManifest manifest = SavedManifest();
    Lines files;
    // Keeps the manifest's order, so the expectations also fix where new entries are added.
    for (const auto& file : manifest.Files.value()) {
      files.push_back(file.FileName + "=" + file.FileHash.value_or("none"));
    }
    return files;
  }
};

TEST_F(SingleFiles, OnlyWhatChangedIsFetchedAndRecorded) {
  // The sizes are 6 for "same", 9 for "changed" with its hash "old", and 6 for "gone", which makes
  // 21.
  WriteFile(
      App("Contents/UpdaterManifest.json"),
      JsonHelper::Serialize(UpdaterManifest{
          .AppVersion = "2.0.0",
          .TotalFileCount = 3,
          .TotalFileSize = 21,
          .Files = {{Bundle("same", "h1"), Bundle("changed", "old"), Bundle("gone", "h0")}}}));
  Serve("Bundles/unhashed", "u");
  // To fetch are "changed" with 6 bytes, the text with 4 and "unhashed" with 1, together 11. The
  // second "changed" is passed over because the first entry for a name counts, and the two
  // settings files at the end are not treated as content.
  Offer({Bundle("same", "h1"),
         Bundle("changed", "h2"),
         Bundle("changed", "twice"),
         Config("sub/英 雄.txt", "text"),
         {EUpdateFileType::ZIP, "unhashed", 1},
         Config("ResSetting.json", R"({"ResVersion": "1.1.0"})"),
         Config("UpdaterManifest.json", "")});
  on_event = [&](const UpdatingEventArgs& event) {
    // The new version must be on disk by the time the first UPDATE_FINISH is raised, and not at
    // any event before it.
    EXPECT_EQ(InstalledVersion(), event.Status == UPDATE_FINISH ? "1.1.0" : "1.0.0");
  };

  EXPECT_THAT(Run(),
              ElementsAre(GET_CUR_VERSION, HAVE_UPDATE, UPDATING, UPDATE_FINISH, UPDATE_FINISH));
  EXPECT_EQ(std::pair(Last(HAVE_UPDATE).TotalSize, Last(UPDATING).NowSize), std::pair(11ul, 11ul));
  EXPECT_EQ(Last(HAVE_UPDATE).Msg, "1.1.0");
  EXPECT_THAT(Asked(primary, "Bundles"), ElementsAre("Bundles/h2", "Bundles/unhashed"));
  // One request, for the manifest as such; its own entry in the list causes no second one.
  EXPECT_THAT(Asked(primary, "1.1.0/UpdaterManifest.json"), SizeIs(1));
  EXPECT_THAT(StoredFiles(), ElementsAre(testing::Pair("Bundles/changed", "h2h2h2"),
                                         Key("Bundles/unhashed"), Key("ResSetting.json"),
                                         Key("UpdaterManifest.json"), Key("sub/英 雄.txt")));
  EXPECT_THAT(Recorded(), ElementsAre("same=h1", "changed=h2", "gone=h0", "sub/英 雄.txt=new",
                                      "unhashed=none"));
  const UpdaterManifest saved = SavedManifest();
  // The record is carried on, not replaced: 21 - 9 + 6 + 4 + 1 = 23 bytes in 3 + 2 = 5 files.
  // "gone" is no longer offered but stays in it.
  EXPECT_EQ(std::tie(saved.Version, saved.AppVersion, saved.TotalFileCount, saved.TotalFileSize),
            std::tuple("1.1.0", "2.0.0", 5, 23));
  EXPECT_EQ(saved.ResManifestType, EResManifestType::MiniPackage);
  EXPECT_THAT(LinesWith("[ERROR]"), IsEmpty());
}

// A tampered file is the file's failure, and leaves the primary first for the next.
TEST_F(SingleFiles, ABadTryMovesOnAndTheNextFileStartsAtTheFirstMirror) {
  UpdateFileEntity checked = Bundle("a", "h1"), unchecked = Bundle("b", "h2");
  // The digest must match in either case of letters.
  checked.MD5 = platform::ToUpper(checked.MD5);
  // Without a digest, the answer cut after 2 bytes has to be noticed by other means.
  unchecked.MD5 = "";
  Offer({unchecked, checked, Bundle("c", "h3")});
  // Four failures leave the fifth and last try at the primary to succeed, so the backup is not
  // needed for the manifest.
  primary.Misbehave("1.1.0/UpdaterManifest.json", {.status = 500}, 4);
  primary.Misbehave("Bundles/h2", {.status = 304}, 1);
  primary.Misbehave("Bundles/h2", {.cut_after = 2}, 1);
  // Without a count the fault lasts, so all 5 tries at the primary are used up and the backup
  // delivers the file. It is asked for nothing else, which shows that "c" started at the primary
  // again.
  primary.Misbehave("Bundles/h1", {.body = "tampered"});

  EXPECT_EQ(Run().back(), UPDATE_FINISH);
  EXPECT_THAT(Asked(primary, "1.1.0/UpdaterManifest.json"), SizeIs(5));
  EXPECT_THAT(Asked(primary, "Bundles/h2"), SizeIs(3));
  EXPECT_THAT(Asked(primary, "Bundles/h1"), SizeIs(5));
  EXPECT_THAT(Asked(backup, ""), ElementsAre("Bundles/h1"));
  EXPECT_EQ(StoredFiles()["Bundles/a"] + StoredFiles()["Bundles/b"], "h1h1h1h2h2h2");
}

// What a mirror that is down costs is its tries once a run, not once a file: 5 requests for this
// update of 20 files, where each fetch that started at it paid 5.
TEST_F(SingleFiles, AMirrorThatFailedAFetchIsTriedLastUntilItServesOneAgain) {
  std::vector<UpdateFileEntity> files;
  for (int i = 0; i < 20; ++i)
    files.push_back(Bundle(fmt::format("f{}", i), fmt::format("h{}", i)));
  Offer(files);
  primary.Misbehave({.status = 503});
  EXPECT_EQ(Run().back(), UPDATE_FINISH);
  EXPECT_EQ(primary.Paths(), Lines(5, "1.1.0/AppSetting.json"));
  EXPECT_THAT(Asked(backup, "Bundles"), SizeIs(20));

  // Later in the same run: the primary is back, and is asked again once the backup fails a file.
  ForgetStoredFiles();
  primary.Behave();
  // The backup still leads and delivers h0 to h9. It fails h10, the primary steps in, and from
  // then on the primary leads and delivers h11 to h19 too.
  backup.Misbehave("Bundles/h10", {.status = 503});
  const size_t before = backup.Paths().size();
  EXPECT_EQ(Run().back(), UPDATE_FINISH);
  Lines fromPrimary(5, "1.1.0/AppSetting.json");
  for (int i = 10; i < 20; ++i) fromPrimary.push_back(fmt::format("Bundles/h{}", i));
  EXPECT_EQ(primary.Paths(), fromPrimary);
  // The configured root is listed twice, with the version and without, and each has 5 tries.
  EXPECT_EQ(backup.Paths().size() - before, 5 + 10 + 10u);
}

TEST_F(SingleFiles, WhatWasStoredBeforeAFailureIsNotFetchedAgain) {
  OfferThree();
  // Both mirrors have to refuse the file, since either one alone would be made up for by the
  // other.
  for (support::Mirror* mirror : {&primary, &backup})
    mirror->Misbehave("Bundles/h2", {.status = 404});
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, HAVE_UPDATE, UPDATING, ERROR_OCCUR));
  EXPECT_THAT(Recorded(), ElementsAre("a=h1"));

  primary.Behave();
  // A folder with something in it stands where the third file belongs, so its download works but
  // storing it fails. "b" now comes from the primary, as the backup still refuses it.
  platform::CreateFolders(Stored("Bundles/c/in the way"));
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, HAVE_UPDATE, UPDATING, ERROR_OCCUR));
  EXPECT_THAT(Recorded(), ElementsAre("a=h1", "b=h2"));
  EXPECT_EQ(InstalledVersion(), "1.0.0");

  std::filesystem::remove_all(Stored("Bundles/c"));
  EXPECT_EQ(Run().back(), UPDATE_FINISH);
  // One request over all three runs, since the request log is not emptied between them.
  EXPECT_THAT(Asked(primary, "Bundles/h1"), SizeIs(1));
}

TEST_F(SingleFiles, ANameThatTheWriterUsesAsideIsRefused) {
  // Storing "x" writes "x.part" aside first, which would destroy a file of that name.
  for (const Lines& order : {Lines{"x.part", "x"}, Lines{"x", "x.part"}, Lines{"sub/y.part"}}) {
    SCOPED_TRACE(order.front());
    std::vector<UpdateFileEntity> files;
    for (const std::string& name : order) files.push_back(Bundle(name, "h" + name));
    Offer(files);
    EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, ERROR_OCCUR));
    EXPECT_THAT(LinesWith("cannot use UpdaterManifest.json: no file can be named"), SizeIs(1));
    EXPECT_THAT(LinesWith(order.size() == 1 ? "sub/y.part" : "x.part"), SizeIs(1));
    EXPECT_THAT(StoredFiles(), IsEmpty()) << "nothing stored, nothing recorded";
  }

  // Also when it is listed unchanged, as an earlier package may have installed it.
  const UpdateFileEntity installed = Bundle("x.part", "hx.part");
  WriteFile(Stored("Bundles/x.part"), "installed");
  // The record has the same hash as the offer, so this file needs no download. The check must
  // cover the whole list and not just the files to fetch.
  WriteFile(Stored("UpdaterManifest.json"),
            JsonHelper::Serialize(UpdaterManifest{.Version = "1.0.0", .Files = {{installed}}}));
  Offer({installed, Bundle("x", "hx")});
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, ERROR_OCCUR));
  EXPECT_EQ(StoredFiles()["Bundles/x.part"], "installed");
  EXPECT_EQ(InstalledVersion(), "1.0.0");
}

TEST_F(SingleFiles, ItsLinesTellEachStep) {
  const std::string configs = primary.Url() + "/1.1.0", backupConfigs = backup.Url() + "/1.1.0";
  const std::string error = "[ERROR]:download server manifest fail : Internal Server Error, file:";
  const std::string fileError = "[ERROR]:download newest res data fail : tring again: Not Found. ";
  // The primary has failed a fetch, so the files start at the backup.
  const std::pair<std::string, size_t> lines[] = {
      {error + configs + " ", 5},
      {"[ERROR]:try argin 0: Internal Server Error, file:" + configs + " ", 1},
      {"[ERROR]:try argin 3: Internal Server Error, file:" + configs + " ", 1},
      {"[ERROR]:use backup url try argin : Internal Server Error, file:" + backupConfigs + " ", 1},
      {"[DEFAULT]:finish downloading server manifest", 1},
      {"[DEFAULT]:CheckUpdate", 1},
      {"[DEFAULT]:Have Update,to be confirmed", 1},
      {fileError + "file:a", 5},
      {"[ERROR]:tring again:file:" + backup.Url() + "/Bundles/a", 4},
      // The configured root is listed twice, with the version and without.
      {"[ERROR]:use backup url tring again:file:" + backup.Url() + "/Bundles/a", 1},
      {"[DEFAULT]:download res a finished", 1},
      {"[DEFAULT]:download res b finished", 1},
      {"[DEFAULT]:保存本地资源配置", 2},
  };
  Offer({Bundle("a", "h1"), Bundle("b", "h2")});
  primary.Misbehave("1.1.0/UpdaterManifest.json", {.status = 500});
  // Five faults use up the first address of the backup. The sixth request goes to its second
  // address and succeeds.
  backup.Misbehave("Bundles/h1", {.status = 404}, 5);
  EXPECT_EQ(Run().back(), UPDATE_FINISH);
  // Compares whole lines, so a change in any log text, even a trailing space, shows up as a wrong
  // count.
  const auto count = [&](const std::string& line) {
    return std::ranges::count(Infos(), line) + std::ranges::count(Errors(), line);
  };
  for (const auto& [line, times] : lines) EXPECT_EQ(count(line), times) << line;

  // The same files again, for a version that is still to be installed.
  WriteFile(Stored("ResSetting.json"), R"({"ResVersion": "1.0.0"})");
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, NO_UPDATE));
  EXPECT_EQ(count("[DEFAULT]:CheckUpdate"), 1);
  EXPECT_EQ(count("[DEFAULT]:NO_SOURCE_UPDATE"), 1);
}

TEST_F(SingleFiles, ARecordThatCannotBeSavedIsNeverAFinishedUpdate) {
  OfferThree();
  // The order matters. In the first round the files are stored but not recorded, so the second
  // round has them to fetch again. The other way round, the manifest would be saved first and the
  // next run would find no update.
  for (const char* obstacle : {"UpdaterManifest.json.part", "ResSetting.json.part"}) {
    // A folder with the name of the part file keeps the writer from creating it.
    platform::CreateFolders(Stored(obstacle));
    EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, HAVE_UPDATE, UPDATING, ERROR_OCCUR))
        << obstacle;
    EXPECT_EQ(manager.CurVersion(), "1.0.0");
    std::filesystem::remove(Stored(obstacle));
  }
  // The second round saved the manifest and failed only on the version, so this run has no file to
  // fetch and still brings the version to 1.1.0.
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, NO_UPDATE));
  EXPECT_EQ(InstalledVersion(), "1.1.0");
}

TEST_F(SingleFiles, TerminateSavesTheProgressAndRaisesNothing) {
  OfferThree();
  on_event = [&](const UpdatingEventArgs& event) {
    // Two bundles make 12, so a size above 12 comes from the third one. The manager is ended from
    // inside its own event, before that file is stored.
    if (event.Status == UPDATING && event.NowSize > 12) manager.Terminate();
  };
  Start();
  // The manifest appears only once `Terminate` has saved it, so the count of events taken next is
  // the final one.
  ASSERT_TRUE(PumpUntil([&] { return platform::FileExists(Stored("UpdaterManifest.json")); }));
  const size_t raised = events.size();
  ASSERT_TRUE(PumpUntil([frames = 0]() mutable { return ++frames > 20; }));
  EXPECT_EQ(events.size(), raised);
  EXPECT_THAT(Recorded(), ElementsAre("a=h1", "b=h2"));
  // "a", "b" and the manifest: no part of the third file is left, and no new version is recorded.
  EXPECT_THAT(StoredFiles(), SizeIs(3));
}

TEST_F(SingleFiles, AFileThatAKilledRunReplacedIsNotTakenForTheOldOne) {
  const UpdateFileEntity old = Bundle("a", "h0"), same = Bundle("same", "h3");
  WriteFile(App("Contents/UpdaterManifest.json"),
            JsonHelper::Serialize(
                UpdaterManifest{.TotalFileCount = 2, .TotalFileSize = 12, .Files = {{old, same}}}));
  Offer({Bundle("a", "h1"), Bundle("b", "h2"), same});
  Start();
  ASSERT_TRUE(PumpUntil([&] { return platform::FileExists(Stored("Bundles/a")); }));
  // Taken before `Terminate`, which would save the progress in good order. Writing this copy back
  // afterwards leaves the folder as a killed process would.
  const Files left_by_a_kill = StoredFiles();
  manager.Terminate();
  ForgetStoredFiles();
  for (const auto& [name, content] : left_by_a_kill) WriteFile(Stored(name), content);

  // Meanwhile the publisher has taken the change back.
  Offer({old, Bundle("b", "h2"), same});
  EXPECT_EQ(Run().back(), UPDATE_FINISH);
  EXPECT_EQ(StoredFiles()["Bundles/a"], "h0h0h0");
  EXPECT_THAT(Asked(primary, "Bundles/h3"), IsEmpty());
  const UpdaterManifest saved = SavedManifest();
  // "a", "b" and "same", with 6 bytes each.
  EXPECT_EQ(std::tie(saved.TotalFileCount, saved.TotalFileSize), std::tuple(3, 18));
}

TEST_F(SingleFiles, AnAnswerThatIsNoManifestIsAFailedTry) {
  OfferThree();
  const std::tuple<const char*, support::Fault> cases[] = {
      {"no content", {.status = 204}},
      {"not modified", {.status = 304}},
      {"too long to parse", {.body = platform::Bytes(kMaxSettingsFileSize + 1, ' ')}},
  };
  for (const auto& [what, fault] : cases) {
    // Each round has to start from 1.0.0 again, or the second would find the files already
    // installed.
    ForgetStoredFiles();
    primary.Behave();
    primary.Misbehave("1.1.0/UpdaterManifest.json", fault);
    EXPECT_EQ(Run().back(), UPDATE_FINISH) << what;
    // Three bundles, the manifest and the version, so the backup's manifest was used in full.
    EXPECT_THAT(StoredFiles(), SizeIs(5)) << what;
  }
}

TEST_F(SingleFiles, ADamagedLocalManifestCountsAsEmpty) {
  OfferThree();
  // The text breaks off after an entry that matches the offer. If that entry were believed, "a"
  // would be skipped and only two bundles requested.
  WriteFile(Stored("UpdaterManifest.json"), R"({"Files": [{"FileName": "a", "FileHash": "h1"}, )");
  EXPECT_EQ(Run().back(), UPDATE_FINISH);
  EXPECT_THAT(Asked(primary, "Bundles"), SizeIs(3));
}

TEST_F(SingleFiles, ABadEntryEndsItBeforeAnythingIsFetched) {
  UpdateFileEntity negative = Bundle("n", "h"), huge = Bundle("huge", "h");
  negative.FileSize = -1;
  // Added to the 6 bytes of "a", this overflows a signed 64-bit total.
  huge.FileSize = INT64_MAX;
  // From the bundle folder, the first name would reach the file that holds the version. The others
  // leave the download folder, are absolute or are empty.
  for (const auto& bad : {Bundle("../ResSetting.json", "h"), Config("../escaped", "x"),
                          Bundle(Data("escaped"), "h"), Bundle("", "h"), negative, huge}) {
    Offer({Bundle("a", "h1"), bad});
    // The good entry comes first, yet not even HAVE_UPDATE is raised: the whole list is checked
    // before the update is offered.
    EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, ERROR_OCCUR)) << bad.FileName;
    EXPECT_THAT(StoredFiles(), IsEmpty());
  }
}

TEST_F(SingleFiles, ABodyThatNeverEndsFillsNoMemory) {
  UpdateFileEntity huge = Bundle("a", "h1");
  // The manifest promises 1 TiB, so the endless body is not too long for its entry and only the 4
  // MiB limit on files stops it.
  huge.FileSize = int64_t{1} << 40;
  Offer({huge});
  primary.Misbehave("Bundles/h1", {.endless = true});
  const FileSizeLimit limit(4 << 20);
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, HAVE_UPDATE, UPDATING, ERROR_OCCUR));
  EXPECT_THAT(StoredFiles(), IsEmpty()) << "not even the part";
  // A single line, so a failed write is not tried again as a failed download would be.
  EXPECT_THAT(LinesWith("a.part: File too large"), SizeIs(1));
}

TEST_F(SingleFiles, SizesBeyond32BitsStayWhole) {
  UpdateFileEntity large = Bundle("a", "h1");
  // 4097 MiB is 4296015872 bytes, 1 MiB more than 32 bits can hold. Cut to 32 bits, it would show
  // as 1048576.
  large.FileSize = int64_t{4097} << 20;
  Offer({large, Bundle("b", "h2")});
  Run();
  EXPECT_EQ(Last(HAVE_UPDATE).TotalSize, (uint64_t{4097} << 20) + 6);
  // The mirror serves just 6 bytes for "a", so the progress counts the sizes from the manifest.
  EXPECT_EQ(Last(UPDATING).NowSize, Last(HAVE_UPDATE).TotalSize);
}

}  // namespace
}  // namespace ZR
