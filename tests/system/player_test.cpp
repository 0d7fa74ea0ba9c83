/*
 * Runs the built player as a child process on a tiny package and checks what its caller can
 * observe: exit status, output streams, report and screenshot. The fixture writes the package's
 * scene into a temporary folder, Command builds a command line around that folder, and Report
 * parses what the player left in it. A test has to wait for the process before it reads the
 * report, because the player writes it at the end of the run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "tests/support/process.h"

namespace {

using support::Process;
using testing::AllOf;
using testing::HasSubstr;
using Words = std::vector<std::string>;

class Player : public testing::Test {
 protected:
  // Host/Shown is active from the start and Host/Hidden is not, so waiting for the first ends a
  // run at once and waiting for the second leaves it to a timeout or a signal.
  Player() {
    support::WriteFile(folder / "app/Scenes/splash.json", R"({"objects": [
      {"name": "Host", "components": [{"type": "CoroutineBehaviour"}],
       "children": [{"name": "Shown"}, {"name": "Hidden", "active": false}]}]})");
  }

  Words Command(const Words& more) const {
    Words command{support::BuildPath("bin/foyer-player"),
                  "--headless",
                  "--data",
                  folder / "data",
                  "--report",
                  folder / "report.json"};
    // The player refuses an --app that is given twice, so the default package is added only when
    // the test names none of its own.
    if (std::count(more.begin(), more.end(), "--app") == 0) {
      command.insert(command.end(), {"--app", folder / "app"});
    }
    command.insert(command.end(), more.begin(), more.end());
    return command;
  }

  // Reads the file anew on every call, so in a test that starts several players it tells of the
  // latest run.
  platform::Json Report() const {
    return platform::Json::Parse(platform::ReadFile(folder / "report.json"));
  }

  support::TempFolder folder;
};

TEST_F(Player, RunsAComponentOfTheClientUntilAnObjectIsActive) {
  // The data folder is made before anything is written into it.
  Process player(Command({"--until", "Host/Hidden", "--until", "Host/Shown", "--screenshot",
                          folder / "data/last.png"}));
  EXPECT_EQ(player.Wait(), 0);
  EXPECT_EQ(player.ErrorOutput(), "");
  EXPECT_TRUE(platform::FileExists(folder / "data/last.png"));
  EXPECT_EQ(Report().At("stopped").AsString(), "until");
  EXPECT_EQ(Report().At("until").AsString(), "Host/Shown");
  // The object is active from the first frame on, so a higher count would mean that the condition
  // was looked at too late.
  EXPECT_EQ(Report().At("frames").AsInteger(), 1);
}

TEST_F(Player, TimesOutAndSaysWhatWasNeverActive) {
  // Host/Typo names no object at all; it is listed like the inactive one, in the order of the
  // options.
  Process player(Command({"--until", "Host/Hidden", "--until", "Host/Typo", "--timeout", "0.1"}));
  EXPECT_EQ(player.Wait(), 1);
  EXPECT_EQ(player.ErrorOutput(),
            "foyer-player: timed out after 0.1 s; never active: Host/Hidden, Host/Typo\n");
  EXPECT_EQ(Report().At("stopped").AsString(), "timeout");
  EXPECT_TRUE(Report().At("until").IsNull());
}

TEST_F(Player, NamesTheFileThatItCouldNotWriteAtTheEnd) {
  platform::CreateFolders(folder / "gone");
  const std::string file = folder / "gone/last.png";
  // The folder has to exist at the start, since a missing one is refused up front with the same
  // status 2 but another message.
  Process player(Command({"--screenshot", file, "--until", "Host/Hidden", "--timeout", "0.5"}));
  // The data folder serves as the sign that the player has got past its options. Asking IsRunning
  // too keeps a player that exits early from hanging the test.
  while (player.IsRunning() && !platform::FolderExists(folder / "data")) {
    std::this_thread::yield();
  }
  // This must happen before the half second is up. The folder is still empty then, as the
  // screenshot is written at the end, and remove takes no folder that holds files.
  std::filesystem::remove(folder / "gone");
  EXPECT_EQ(player.Wait(), 2);
  EXPECT_EQ(player.ErrorOutput(), "foyer-player: --screenshot: cannot write \"" + file +
                                      "\": No such file or directory\n");
}

TEST_F(Player, QuitsInGoodOrderOnASignalAndSaysWhichOne) {
  // The statuses follow the shell's custom of 128 plus the signal's number: 128 + 2 for SIGINT,
  // 128 + 15 for SIGTERM.
  for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    // Left from the first round, the folder would end the wait below at once, and the second
    // signal could arrive before the player is ready for it.
    std::filesystem::remove_all(folder / "data");
    Process player(Command({}));
    while (player.IsRunning() && !platform::FolderExists(folder / "data")) {
      std::this_thread::yield();
    }
    player.Signal(signal);
    // Not ended by the signal: the report is written after the scene is destroyed.
    EXPECT_EQ(player.Wait(), status) << strsignal(signal);
    EXPECT_EQ(Report().At("stopped").AsString(), "quit");
    EXPECT_EQ(player.ErrorOutput(), "");
  }
}

TEST_F(Player, ListsItsExitStatusesInItsHelp) {
  Process player({support::BuildPath("bin/foyer-player"), "--help"});
  EXPECT_EQ(player.Wait(), 0);
  EXPECT_THAT(player.Output(), AllOf(HasSubstr("Exit status: 0 "), HasSubstr("1 after --timeout"),
                                     HasSubstr("2 for bad usage"), HasSubstr("130 after SIGINT"),
                                     HasSubstr("143 after SIGTERM")));
}

TEST_F(Player, RefusesBadUsageAndUnusablePackagesWithOneLine) {
  support::WriteFile(folder / "app/Scenes/cut.json", R"({"objects": [)");
  support::WriteFile(folder / "app/Scenes/nameless.json", R"({"objects": [{}]})");
  // Extra options, and a part of the error that they must cause. A reason that ends in a line
  // break also pins the end of the message.
  const std::pair<Words, std::string> cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--app", folder / "nowhere"}, "nowhere"},
      {{"--screen", "12"}, "--screen"},
      {{"--network", "pigeon"}, "pigeon"},
      {{"--scene", "absent"}, "absent"},
      {{"--scene", "cut"}, "malformed JSON"},
      {{"--scene", "nameless"}, "no name"},
      {{"--fps", "abc"}, "--fps: \"abc\" is not a number"},
      {{"--fps", "2.5"}, "--fps: \"2.5\" is not a whole number"},
      {{"--fps", "-1"}, "--fps: -1 is not from 0 to 100000\n"},
      {{"--timeout", "1e10"}, "--timeout: 1e10 is not from 0 to 1000000000\n"},
      // Were it taken, no time would be up and only the --until would end the run.
      {{"--timeout", "nan", "--until", "Host/Shown"}, "--timeout: \"nan\" is not a number"},
      // Told before the run, which would otherwise end with its own status.
      {{"--screenshot", folder / "nowhere/last.png", "--until", "Host/Hidden", "--timeout", "60"},
       "--screenshot: there is no folder \"" + folder / "nowhere" + "\" for \"" +
           folder / "nowhere/last.png" + "\""},
      {{"--screenshot", folder.Path(), "--timeout", "60"},
       "--screenshot: \"" + folder.Path() + "\" is a folder"},
  };
  for (const auto& [words, reason] : cases) {
    Process player(Command(words));
    EXPECT_EQ(player.Wait(), 2) << reason;
    const std::string error = player.ErrorOutput();
    EXPECT_THAT(error, HasSubstr(reason));
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  }
}

}  // namespace
