#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "tests/support/process.h"

namespace {

using support::Process;
using testing::HasSubstr;
using Words = std::vector<std::string>;

class Player : public testing::Test {
 protected:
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
    if (std::count(more.begin(), more.end(), "--app") == 0) {
      command.insert(command.end(), {"--app", folder / "app"});
    }
    command.insert(command.end(), more.begin(), more.end());
    return command;
  }

  platform::Json Report() const {
    return platform::Json::Parse(platform::ReadFile(folder / "report.json"));
  }

  support::TempFolder folder;
};

TEST_F(Player, RunsAComponentOfTheClientUntilAnObjectIsActive) {
  Process player(Command({"--until", "Host/Hidden", "--until", "Host/Shown"}));
  EXPECT_EQ(player.Wait(), 0);
  EXPECT_EQ(player.ErrorOutput(), "");
  EXPECT_EQ(Report().At("stopped").AsString(), "until");
  EXPECT_EQ(Report().At("until").AsString(), "Host/Shown");
  EXPECT_EQ(Report().At("frames").AsInteger(), 1);
}

TEST_F(Player, TimesOut) {
  EXPECT_EQ(Process(Command({"--until", "Host/Hidden", "--timeout", "0.1"})).Wait(), 1);
  EXPECT_EQ(Report().At("stopped").AsString(), "timeout");
  EXPECT_TRUE(Report().At("until").IsNull());
}

TEST_F(Player, QuitsInGoodOrderOnASignal) {
  Process player(Command({}));
  while (player.IsRunning() && !platform::FolderExists(folder / "data")) std::this_thread::yield();
  player.Signal(SIGTERM);
  EXPECT_EQ(player.Wait(), 0);
  EXPECT_EQ(Report().At("stopped").AsString(), "quit");
}

TEST_F(Player, RefusesBadUsageAndUnusablePackagesWithOneLine) {
  support::WriteFile(folder / "app/Scenes/cut.json", R"({"objects": [)");
  support::WriteFile(folder / "app/Scenes/nameless.json", R"({"objects": [{}]})");
  const std::pair<Words, std::string> cases[] = {
      {{"--frobnicate"}, "--frobnicate"},   {{"--app", folder / "nowhere"}, "nowhere"},
      {{"--screen", "12"}, "--screen"},     {{"--network", "pigeon"}, "pigeon"},
      {{"--scene", "absent"}, "absent"},    {{"--scene", "cut"}, "malformed JSON"},
      {{"--scene", "nameless"}, "no name"},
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
