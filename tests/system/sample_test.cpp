/*
 * Plays the sample from its start to the game, or to the page where it must stop, against a server
 * that follows a named scenario. A test of the fixture serves a scenario first, then plays; Play
 * keeps the console's text, and the checks compare it with the screen, the server's list of
 * requests and the files on disk. The Packer tests run the packer by itself on small content
 * folders and check its messages, its status and what it leaves in the output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "platform/base/files.h"
#include "sample/game/scripted_android.h"
#include "tests/support/sample_run.h"

namespace {

using namespace testing;
using support::SampleRun;
using Words = SampleRun::Words;

// Named after the version that it starts from and the one that it leads to.
constexpr const char* kPackage = "PackageFiles/1.0.0_1.1.0.zip";

// One SampleRun lasts for the whole test, so a second Play finds the download folder as the first
// one left it. The tests of a second start rest on that.
class Sample : public Test {
 protected:
  // Answers where the start ended.
  std::string Play(const Words& options = {}) {
    const auto player = run.Play(options);
    const int status = player->Wait();
    // The console is the standard output followed by the error stream, so it doesn't tell in which
    // order lines of the two were written. Status 0 is expected also of a run that ends at a
    // dialog or an error page.
    errors = player->ErrorOutput();
    console = player->Output() + errors;
    EXPECT_EQ(status, 0) << console;
    return run.End();
  }

  // Looks for the version in several places, since code, content and files could each be updated
  // without the others. The ASSERT leaves only this method when it fails; the calling test goes
  // on.
  void ExpectGame(const std::string& version, const Words& options = {}) {
    ASSERT_EQ(Play(options), SampleRun::kGameReady) << console;
    EXPECT_EQ(run.TextAt("Entry/Screen/Version"), "Game code " + version);
    EXPECT_THAT(console, HasSubstr("code " + version + ", content " + version));
    EXPECT_THAT(run.DifferencesFrom(version), IsEmpty());
    EXPECT_THAT(console, Not(AnyOf(HasSubstr("[ERROR]"), HasSubstr("no such key"))));
    // Two lines that report no fault go to the error stream; a broken template would add more.
    EXPECT_THAT(errors, MatchesRegex("_curLanguage = English\n(Start to Login\n)?"));
  }

  // The requests for anything but settings.
  Words Downloads() const {
    Words paths = run.Requests();
    // Setting files and manifests are asked for to find out what is new, also when nothing is, so
    // they don't count as downloads.
    std::erase_if(paths, [](const std::string& path) {
      return path.ends_with("Setting.json") || path.ends_with("UpdaterManifest.json");
    });
    return paths;
  }

  void ExpectSecondStartToDownloadNothing(const std::string& scenario) {
    run.Serve(scenario);
    ExpectGame("1.1.0");
    // Without a request the next check would hold for a client that never reached the server as
    // well.
    EXPECT_THAT(run.Requests(), Not(IsEmpty()));
    EXPECT_THAT(Downloads(), IsEmpty());
  }

  SampleRun run;
  // Both texts are replaced by each Play and so belong to the latest start.
  std::string console;
  std::string errors;
};

TEST_F(Sample, UpdatesByPackageOnceAndNeverWritesTheApplication) {
  run.Serve("package");
  // Taken before the start, to be compared with the same folder after the update.
  const auto app = support::FilesIn(run.AppFolder());
  // Shows that the comparison does find a difference before the update; otherwise the empty list
  // that ExpectGame wants would prove little.
  EXPECT_THAT(run.DifferencesFrom("1.1.0"), Contains("Bundles/code.bundle differs"));
  ExpectGame("1.1.0");
  // Exactly two downloads in this order: the package, then one single bundle.
  EXPECT_THAT(Downloads(), ElementsAre(kPackage, StartsWith("Bundles/")));
  // The comparison stands inside EXPECT_TRUE because EXPECT_EQ would print both folders' files on
  // a failure.
  EXPECT_TRUE(support::FilesIn(run.AppFolder()) == app);
  ExpectSecondStartToDownloadNothing("package");
}

TEST_F(Sample, UpdatesFileByFileOnceAndOnlyWhatChanged) {
  run.Serve("files");
  ExpectGame("1.1.0");
  EXPECT_THAT(Downloads(), Not(Contains(kPackage)));
  // A bundle that the update leaves alone must not turn up among the downloads.
  EXPECT_FALSE(platform::FileExists(run.DownloadFolder() + "/Bundles/logos.bundle"));
  ExpectSecondStartToDownloadNothing("files");
}

TEST_F(Sample, StartsTheShippedGameWhenItIsCurrent) {
  run.Serve("current");
  ExpectGame("1.0.0");
  // A start without an update still leaves one file here, and nothing besides it.
  EXPECT_THAT(support::FilesIn(run.DownloadFolder()),
              ElementsAre(Key(StartsWith("Bundles/postcards"))));
}

TEST_F(Sample, TheGameLogsInWithoutShowingItsTicketAndRunsItsTree) {
  run.Serve("current");
  ExpectGame("1.0.0");
  EXPECT_EQ(run.TextAt("Entry/Screen/Title"), "Welcome to the game");
  // The firefly changes between the two, and which one is seen depends on the moment when the run
  // ends.
  EXPECT_THAT(run.TextAt("Entry/Screen/Meadow/Firefly/Activity"), AnyOf("on patrol", "resting"));
  EXPECT_EQ(run.TextAt("Entry/Screen/Account"), "Signed in as Robin");
  // The ticket's name has to be in the console, so that the missing value below means it was
  // hidden and not that nothing was logged.
  EXPECT_THAT(console, HasSubstr("rvsdk_ticket"));
  // The first twelve characters are enough to catch a ticket that is cut short in the log.
  EXPECT_THAT(console, Not(HasSubstr(sample::ScriptedTicket().substr(0, 12))));
}

TEST_F(Sample, UpdatesOnIosToo) {
  run.Serve("package");
  ExpectGame("1.1.0", {"--platform", "ios"});
}

TEST_F(Sample, StopsAnOutdatedApplicationAtItsDialog) {
  run.Serve("outdated");
  // The dialog is a regular end of the run: Play still expects status 0, and no download may have
  // begun.
  ASSERT_EQ(Play(), SampleRun::kOutdatedDialog);
  EXPECT_THAT(run.TextAt("UIUpdateCanvas/pVersionUnmatch/bg/contentBg/content"),
              HasSubstr("out of date"));
  EXPECT_THAT(Downloads(), IsEmpty());
}

TEST_F(Sample, ShowsTheErrorPageOfflineWhateverTheDownloadFolderHolds) {
  run.Serve("offline");
  // The first round meets the download folder as it is, the second one with a config that can't be
  // read. Both must end at the same page with the same code.
  for (const bool damaged : {false, true}) {
    if (damaged) support::WriteFile(run.DownloadFolder() + "/AssetBundleConfig.bytes", "rubbish");
    ASSERT_EQ(Play(), SampleRun::kErrorPage);
    EXPECT_THAT(run.TextAt("UIUpdateCanvas/errorPage/bg/contentBg/content"),
                AllOf(HasSubstr("connection"), EndsWith(" -2")));
    EXPECT_EQ(run.TextAt("UIUpdateCanvas/errorPage/bg/confirmBtn/label"), "Quit");
  }
}

TEST_F(Sample, OnAMobileNetworkDownloadsOnlyAfterTheClick) {
  const std::string prompt = "UIUpdateCanvas/checkUpdatePanel";
  run.Serve("package");
  // Ends the run as soon as the prompt is active. No click was given, so there must be no download
  // yet.
  ASSERT_EQ(Play({"--network", "carrier", "--until", prompt}), prompt);
  // The prompt tells the new version and a size with two decimals, from 10.00 to 19.99 MB.
  EXPECT_THAT(run.TextAt(prompt + "/bg/contentBg/content"),
              ContainsRegex(R"(1\.1\.0 .* 1[0-9]\.[0-9]{2} MB)"));
  EXPECT_THAT(Downloads(), IsEmpty());

  // Starts again on the same server and presses the button this time, which lets the update run
  // through.
  ExpectGame("1.1.0", {"--network", "carrier", "--click", prompt + "/bg/updateBtn"});
}

TEST_F(Sample, ResumesAPartialPackage) {
  const std::string package = platform::ReadFile(SampleRun::MirrorFolder() + "/" + kPackage);
  // Leaves the first 5,000,001 bytes of the real package under its temporary name. They have to be
  // genuine, because the rest is added to them and the whole must still unpack.
  support::WriteFile(run.DownloadFolder() + "/1.0.0_1.1.0.zip.tmp", package.substr(0, 5'000'001));
  run.Serve("package");
  // What is left is too little to ask for consent.
  ExpectGame("1.1.0", {"--network", "carrier"});
}

TEST(Packer, GivesTheSameBytesInAnotherTimeZone) {
  const support::TempFolder output;
  // In this notation the sign is turned round: EAST-13 lies 13 hours ahead of UTC. Going through
  // env sets the zone for the packer alone.
  support::Process packer({"env", "TZ=EAST-13", support::BuildPath("bin/foyer-pack"),
                           support::BuildPath("sample/assets"), output.Path()});
  ASSERT_EQ(packer.Wait(), 0) << packer.ErrorOutput();
  // Compares with the sample in the build folder, so a local time stored in an archive would show
  // up as a difference.
  for (const std::string folder : {"app", "mirror"}) {
    EXPECT_TRUE(support::FilesIn(output / folder) ==
                support::FilesIn(support::BuildPath("sample/" + folder)));
  }
}

TEST(Packer, RefusesContentThatWouldNotLoad) {
  const support::TempFolder folder;
  // Each names the version whose assets it packed.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"Name": "a", "Folder": "A/x"})", folder / "in/1: no bundle takes A/y/one.txt\n"},
      {R"({"Name": "a", "Folder": "A", "Split": true})",
       folder / "in/1: two bundles are named a_one\n"},
      {R"({"Name": "a", "Folder": "A", "Dependencies": ["b"]})",
       folder / "in/1: a needs the missing bundle b\n"},
  };
  // Two files of the same name in two folders serve all the cases: a rule for A/x leaves the one
  // in A/y without a bundle, and splitting A gives both the name a_one.
  for (const char* file : {"in/1/A/x/one.txt", "in/1/A/y/one.txt", "in/app/scene"}) {
    support::WriteFile(folder / file, "text");
  }
  for (const auto& [rule, reason] : cases) {
    support::WriteFile(folder / "in/recipe.json",
                       R"({"ResVersions": ["1"], "Bundles": [)" + rule + "]}");
    support::Process packer({support::BuildPath("bin/foyer-pack"), folder / "in", folder / "out"});
    EXPECT_EQ(packer.Wait(), 1);
    EXPECT_THAT(packer.ErrorOutput(), HasSubstr(reason));
    // The output folder is shared by the cases, so a refusal that left anything behind would also
    // fail those after it.
    EXPECT_FALSE(platform::FolderExists(folder / "out"));
  }
}

// A content folder of two versions, with a recipe that lists these.
void WriteContent(const support::TempFolder& folder, const std::string& versions,
                  const std::string& app_version = "1.0.0") {
  // The file's text differs between the two versions, so there is a change to pack. The versions
  // go into the recipe as raw JSON, which lets a case pass text that doesn't parse.
  support::WriteFile(folder / "in/app/Scenes/splash.json", "{}");
  support::WriteFile(folder / "in/1.0.0/A/one.txt", "a");
  support::WriteFile(folder / "in/1.1.0/A/one.txt", "b");
  support::WriteFile(folder / "in/recipe.json",
                     R"({"AppVersion": ")" + app_version + R"(", "ResVersions": )" + versions +
                         R"(, "Bundles": [{"Name": "a", "Folder": "A"}]})");
}

TEST(Packer, RefusesVersionsThatAClientWouldNotTakeAndSaysWhere) {
  const support::TempFolder folder;
  const std::string recipe = folder / "in/recipe.json";
  // The application's version, the versions of the content, and what is wrong with them.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"1.0.0", R"(["1.0.0", "1.x.0"])", "ResVersions[1]: \"1.x.0\" is not numbers joined by dots"},
      {"1.0.0", R"(["1.0.0", "1.1.0."])",
       "ResVersions[1]: \"1.1.0.\" is not numbers joined by dots"},
      {"1.0.0", R"(["1.0.0", "-1.1.0"])",
       "ResVersions[1]: \"-1.1.0\" is not numbers joined by dots"},
      {"one", R"(["1.0.0", "1.1.0"])", "AppVersion: \"one\" is not numbers joined by dots"},
      {"1.0.0", R"(["1.0.0", "1.2"])",
       "ResVersions[1]: \"1.2\" has 2 pieces where \"1.0.0\", the first, has 3"},
      {"1.0.0", R"(["1.1.0", "1.0.0"])",
       "ResVersions[1]: \"1.0.0\" is not newer than \"1.1.0\" before it"},
      {"1.0.0", R"(["1.0.0", "1.1.0", "1.1.0"])",
       "ResVersions[2]: \"1.1.0\" is not newer than \"1.1.0\" before it"},
      {"1.0.0", R"(["1.0.0", "1.1.0", "1.2.0"])",
       "ResVersions[2]: there is no folder \"" + folder / "in/1.2.0" + "\""},
      {"1.0.0", "[", "malformed JSON at byte"},
  };
  // Every round writes the same content with another recipe. A list of versions has to keep
  // several rules at once: numbers joined by dots, as many pieces as the first, strictly rising,
  // and a folder for each.
  for (const auto& [app_version, versions, reason] : cases) {
    WriteContent(folder, versions, app_version);
    support::Process packer({support::BuildPath("bin/foyer-pack"), folder / "in", folder / "out"});
    EXPECT_EQ(packer.Wait(), 1) << versions;
    const std::string error = packer.ErrorOutput();
    // The message must begin with the recipe's path and the place in it, so ResVersions[1] points
    // to the second entry.
    EXPECT_THAT(error, StartsWith("foyer-pack: " + recipe + ": " + reason)) << versions;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_FALSE(platform::FolderExists(folder / "out"));
  }
}

TEST(Packer, SaysWhatItPassesOver) {
  const support::TempFolder folder;
  WriteContent(folder, R"(["1.0.0", "1.1.0"])");
  // This version has a folder, but the recipe above doesn't list it.
  support::WriteFile(folder / "in/1.2.0/A/one.txt", "c");
  support::WriteFile(folder / "in/notes.txt", "");
  support::Process packer({support::BuildPath("bin/foyer-pack"), folder / "in", folder / "out"});
  ASSERT_EQ(packer.Wait(), 0) << packer.ErrorOutput();
  EXPECT_EQ(packer.Output(),
            "foyer-pack: passed over \"1.2.0\", which is neither recipe.json, app/ nor a version "
            "that it lists\n"
            "foyer-pack: passed over \"notes.txt\", which is neither recipe.json, app/ nor a "
            "version that it lists\n");
  // The version that was passed over is absent from the mirror too, and not merely mentioned.
  EXPECT_THAT(platform::ListFolder(folder / "out/mirror"),
              ElementsAre("1.0.0", "1.1.0", "Bundles", "PackageFiles"));
}

}  // namespace
