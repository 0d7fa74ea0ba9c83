/*
 * Runs the packer, the sample's server, the player and the ./run script as one would from a shell,
 * and checks statuses and messages. Most tests walk through a table of commands, each with the
 * words that its refusal must contain; ExpectRefused holds the rules that such refusals share.
 * Calls of the repository's own ./run must be refused before they leave a trace in its build
 * folder. The test that lets ./run start something works on a RunCopy, which has run folders of
 * its own.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "tests/support/process.h"

namespace {

using namespace testing;
using support::BuildPath;
using support::Process;
using support::SourcePath;
using Words = std::vector<std::string>;

// Bad usage is told in one line that begins with the program's name as one calls it, with
// status 2.
void ExpectRefused(const Words& command, const std::string& name, const std::string& reason) {
  Process tool(command);
  EXPECT_EQ(tool.Wait(), 2) << reason;
  const std::string error = tool.ErrorOutput();
  EXPECT_THAT(error, StartsWith(name + ": "));
  EXPECT_THAT(error, HasSubstr(reason));
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  // The refusal belongs on the error stream alone, so a caller that reads the output gets nothing
  // to mistake for a result.
  EXPECT_EQ(tool.Output(), "");
}

// Holds a port on loopback, or lets whoever has it already keep it.
class BusyPort {
 public:
  explicit BusyPort(int number) : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
    const int on = 1;
    // Lets bind take a port on which connections of an earlier run are still winding down.
    setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(number))};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // When bind fails because someone else holds the port, the port is busy all the same, which is
    // all that the test needs.
    if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      listen(socket_, 1);
    }
  }
  // A copy would own the same descriptor, and it would be closed twice.
  BusyPort(const BusyPort&) = delete;
  ~BusyPort() { close(socket_); }

 private:
  int socket_;
};

TEST(Tools, RefuseBadUsageInOneLineThatNamesThem) {
  // Bad usage is told first, also when the ports of the package are in use.
  const platform::Json settings =
      platform::Json::Parse(platform::ReadFile(BuildPath("sample/app/Contents/GameSettings.txt")));
  // Takes the port from the sample's own settings and holds it to the end of the test. A server
  // that opened its ports before it checked its words would complain of the port instead.
  const BusyPort login(static_cast<int>(settings.At("URL_LoginServer_Port").AsInteger()));
  support::TempFolder folder;
  support::WriteFile(folder / "source/app/Scenes/splash.json", "{}");
  const std::string pack = BuildPath("bin/foyer-pack");
  const std::string serve = BuildPath("bin/foyer-sample-server");
  // A command, and a part of the line that refuses it. Version 1.1.0 is on the mirror, yet the
  // scenario \"current\" doesn't go together with a choice of version.
  const std::pair<Words, std::string> cases[] = {
      {{pack}, "source is required"},
      {{pack, folder / "nowhere", folder / "out"}, "nowhere"},
      {{pack, folder / "source", folder / "out", "more"}, "unexpected argument \"more\""},
      {{pack, "--frobnicate", folder / "source", folder / "out"}, "--frobnicate"},
      {{pack, folder / "source", folder / "source"}, "the output would replace the source"},
      {{serve, "pigeon"}, "pigeon"},
      {{serve, "--pace", "fast"}, "--pace"},
      {{serve, "--sample", folder / "nowhere"}, "nowhere"},
      {{serve, "--version", "9.9"}, "--version: the mirror holds no 9.9, only 1.0.0, 1.1.0"},
      {{serve, "current", "--version", "1.1.0"}, "--version"},
  };
  for (const auto& [command, reason] : cases) {
    // The message starts with the bare file name, such as foyer-pack, though the command is called
    // by its full path.
    ExpectRefused(command, std::filesystem::path(command.front()).filename(), reason);
  }
}

// Each kind of bad usage that the command-line library finds, told in the tools' own words: the
// option, and what was wrong with its value.
TEST(Tools, TellBadUsageInTheirOwnWords) {
  support::TempFolder folder;
  const std::string app = BuildPath("sample/app");
  const std::string play = BuildPath("bin/foyer-player");
  const std::string pack = BuildPath("bin/foyer-pack");
  const std::string serve = BuildPath("bin/foyer-sample-server");
  // All that a run needs except --app, so that each case adds just what is wrong with it. Should a
  // case be accepted by mistake, the timeout ends it after 30 seconds.
  const Words run{play, "--headless", "--timeout", "30", "--data", folder / "data"};
  const auto player = [&](const Words& more) {
    Words command = run;
    command.insert(command.end(), more.begin(), more.end());
    return command;
  };
  const std::pair<Words, std::string> cases[] = {
      {{play, "--data", folder / "data"}, "foyer-player: --app is required"},
      {player({"--app"}), "foyer-player: --app needs a value"},
      {player({"--app", app, "--app", app}),
       "foyer-player: --app is given more than once, and takes one value"},
      {player({"--app", folder / "nowhere"}),
       "foyer-player: --app: there is no folder \"" + folder / "nowhere" + "\""},
      {player({"--app", app, "--headless=maybe"}), "foyer-player: --headless takes no value"},
      {player({"--app", app, "--network", "pigeon"}),
       "foyer-player: --network: \"pigeon\" is none of lan, carrier, none"},
      {player({"--app", app, "--platform", "pigeon"}),
       "foyer-player: --platform: \"pigeon\" is none of android, ios, desktop"},
      {player({"--app", app, "extra"}), "foyer-player: unexpected argument \"extra\""},
      {{serve, "--pace", "-1"}, "foyer-sample-server: --pace: -1 is not from 0 to 1000000"},
      {{serve, "--pace", "fast"}, "foyer-sample-server: --pace: \"fast\" is not a number"},
      {{serve, "--pace"}, "foyer-sample-server: --pace needs a value"},
      {{serve, "--pace", "1", "--pace", "2"},
       "foyer-sample-server: --pace is given more than once, and takes one value"},
      {{serve, "pigeon"},
       "foyer-sample-server: scenario: \"pigeon\" is none of package, files, current, outdated, "
       "offline"},
      {{serve, "--sample", folder / "nowhere"},
       "foyer-sample-server: --sample: there is no folder \"" + folder / "nowhere" + "\""},
      {{serve, "--frobnicate"}, "foyer-sample-server: unknown option \"--frobnicate\""},
      {{pack, folder.Path()}, "foyer-pack: output is required"},
      {{pack, folder / "nowhere", folder / "out"},
       "foyer-pack: source: there is no folder \"" + folder / "nowhere" + "\""},
  };
  for (const auto& [command, line] : cases) {
    Process tool(command);
    EXPECT_EQ(tool.Wait(), 2) << line;
    // Compares the whole error stream, where ExpectRefused looks for a part of it, so any change
    // of wording has to be made here too.
    EXPECT_EQ(tool.ErrorOutput(), line + "\n");
  }
}

TEST(Tools, AnswerTheHelpOnTheirStandardOutputWithTheirExitStatuses) {
  const std::pair<const char*, Words> cases[] = {
      {"bin/foyer-pack", {"Exit status: 0 once packed", "1 for content", "2 for bad usage"}},
      {"bin/foyer-sample-server",
       {"Exit status: 2 for bad usage", "1 when it cannot serve", "until a signal ends it"}},
  };
  for (const auto& [tool, statuses] : cases) {
    Process help({BuildPath(tool), "--help"});
    EXPECT_EQ(help.Wait(), 0) << tool;
    EXPECT_THAT(help.Output(), HasSubstr("Usage: ")) << tool;
    // Pieces of the help's text, each looked for by itself, so the lines may be wrapped or ordered
    // differently between them.
    for (const std::string& status : statuses)
      EXPECT_THAT(help.Output(), HasSubstr(status)) << tool;
    EXPECT_EQ(help.ErrorOutput(), "") << tool;
  }
}

// ./run checks its words before it installs, builds or starts anything, so these take no time and
// leave no run folder, also in a build folder of their own.
TEST(Tools, RunRefusesWhatItOrThePlayerWouldNotKnowAtOnce) {
  // Values come both as a word of their own and after an equals sign. A word that is itself an
  // option isn't taken as a value: in --until --headless the first one still lacks its own.
  const std::pair<Words, std::string> cases[] = {
      {{"pigeon"}, "unknown scenario \"pigeon\""},
      {{"files", "--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"--until"}, "--until needs a value"},
      {{"--until", "--headless"}, "--until needs a value"},
      {{"--fps", "abc"}, "--fps: \"abc\" is not a whole number from 0 to 100000"},
      {{"--fps=100001"}, "--fps"},
      {{"--timeout", "soon"}, "--timeout: \"soon\" is not a number"},
      {{"--network", "pigeon"}, "--network: \"pigeon\""},
      {{"--screen", "big"}, "--screen: big is not WxH"},
      {{"--screen=0x720"}, "--screen: 0x720 is not WxH, each from 1 to 8192"},
      {{"current", "--app", "/tmp/shop/app"}, "--app is set by ./run"},
      {{"--data", "a", "--data=b"}, "--data is given more than once, and takes one value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--screenshot", "/nonexistent/dir/x.png"},
       "--screenshot: there is no folder \"/nonexistent/dir\" for \"/nonexistent/dir/x.png\""},
      {{"--report", "/"}, "--report: \"/\" is a folder"},
  };
  // Earlier runs may have left folders here, so the test compares with what it found and doesn't
  // expect the folder to be empty or absent.
  const std::string runs = SourcePath("build/run");
  const bool had_runs = platform::FolderExists(runs);
  const auto before = had_runs ? platform::ListFolder(runs) : Words();
  for (const auto& [words, reason] : cases) {
    Words command{SourcePath("run")};
    command.insert(command.end(), words.begin(), words.end());
    // The script is called by its full path but has to call itself ./run.
    ExpectRefused(command, "./run", reason);
  }
  EXPECT_EQ(platform::FolderExists(runs), had_runs);
  // The list was read only if the folder was there at the start, so there is nothing to compare
  // otherwise.
  if (had_runs) {
    EXPECT_EQ(platform::ListFolder(runs), before);
  }
}

// ./run keeps its own list of the player's options, so that it can refuse one before it builds.
TEST(Tools, RunKnowsEachOptionOfThePlayerThatTakesAValue) {
  Process help({BuildPath("bin/foyer-player"), "--help"});
  ASSERT_EQ(help.Wait(), 0);
  Words options;
  // Matches a line of the help that is indented, names an option and goes on, after one space,
  // with a capital letter, where the value's name stands. Options without a value don't match.
  const std::regex option("\n +(--[a-z]+) [A-Z]");
  // Kept in a variable because the iterator below points into the text, and a temporary would be
  // gone after the first statement.
  const std::string text = help.Output();
  for (std::sregex_iterator match(text.begin(), text.end(), option), end; match != end; ++match) {
    options.push_back((*match)[1]);
  }
  // Were the help laid out differently, the expression might find nothing and the loop below would
  // pass without checking anything.
  ASSERT_THAT(options, AllOf(Contains("--app"), Contains("--until"), Contains("--report")));
  for (const std::string& name : options) {
    // An option that is missing from the script's list would be refused as unknown, and not for
    // its missing value.
    ExpectRefused({SourcePath("run"), name}, "./run", name + " needs a value");
  }
}

// A copy of ./run that builds and plays the build under test, and keeps its run folders apart from
// those of the repository's own.
class RunCopy {
 public:
  RunCopy() {
    // copy_file carries the permissions over, which keeps the script executable.
    std::filesystem::copy_file(SourcePath("run"), root_ / "run");
    support::WriteFile(root_ / "packages.txt", platform::ReadFile(SourcePath("packages.txt")));
    std::filesystem::create_directories(root_ / "scripts");
    std::filesystem::copy_file(SourcePath("scripts/install-packages"),
                               root_ / "scripts/install-packages");
    std::filesystem::create_directories(root_ / "build");
    for (const auto& entry : std::filesystem::directory_iterator(BuildPath("."))) {
      const std::string name = entry.path().filename();
      // Links everything that was built into the copy, so nothing has to be built again. A link to
      // the folder \"run\" would put the copy's runs among the repository's own.
      if (name != "run") std::filesystem::create_symlink(entry.path(), root_ / ("build/" + name));
    }
  }

  // The process runs from the copy's folder, so the RunCopy has to outlive it.
  std::unique_ptr<Process> Start(const Words& words) const {
    Words command{root_ / "run"};
    command.insert(command.end(), words.begin(), words.end());
    return std::make_unique<Process>(command);
  }

 private:
  support::TempFolder root_;
};

TEST(Tools, RunStopsThePlayerBeforeItsServersOnSigterm) {
  const RunCopy copy;
  // No object is called Nowhere, so short of the timeout the signal is what ends this run.
  const auto run = copy.Start({"package", "--headless", "--until", "Nowhere", "--timeout", "100"});
  // The sample's servers send the package slowly, so the download is under way for seconds.
  while (run->IsRunning() && run->Output().find("download process") == std::string::npos) {
    // Looks again every 20 milliseconds. If the script ends early the loop ends as well, and the
    // status below tells of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run->Signal(SIGTERM);
  // 128 plus SIGTERM's number, 15: the script passes on that it was ended by the signal.
  EXPECT_EQ(run->Wait(), 143);
  // The script still gets to tell where the data folder is, although it was interrupted.
  EXPECT_THAT(run->Output(), HasSubstr("\nData folder: "));
  // Its servers still answered when the player stopped.
  EXPECT_THAT(run->Output() + run->ErrorOutput(), Not(HasSubstr("fail")));
}

}  // namespace
