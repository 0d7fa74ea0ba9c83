#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/text.h"
#include "tests/support/sample_run.h"

// Kills the real player all through an update. FOYER_KILLS sets the kills of each test, and
// FOYER_SEED the points at which they fall.

namespace {

using platform::Json;
using support::SampleRun;
using testing::IsEmpty;
using Files = std::map<std::string, platform::Bytes>;

constexpr const char* kManifest = "UpdaterManifest.json";
constexpr const char* kPackageRecord = "PackageInProgress.json";
const SampleRun::Words kQuickStart{"--scene", "launcher"};

int Setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return platform::ParseInteger<int>(text ? text : "").value_or(fallback);
}

/// Counts the changes to the download folder, which are the clock that the kills go by: each file
/// created, written, renamed or deleted.
class ChangeCounter {
 public:
  explicit ChangeCounter(const std::string& folder) {
    for (const std::string& path : {folder, folder + "/Bundles"}) {
      platform::CreateFolders(path);
      inotify_add_watch(events_.Number(), path.c_str(),
                        IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE);
    }
  }

  /// Answers the count once it reaches `limit`, the version is saved, or the player has gone.
  int Await(int limit, support::Process& player) {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    while (count < limit && player.IsRunning()) {
      pollfd watched{events_.Number(), POLLIN};
      if (poll(&watched, 1, 100) <= 0) continue;
      const ssize_t size = read(events_.Number(), buffer, sizeof buffer);
      for (ssize_t at = 0; at < size; ++count) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && event->name == std::string_view("ResSetting.json")) return count + 1;
        at += sizeof *event + event->len;
      }
    }
    return count;
  }

 private:
  platform::Descriptor events_{inotify_init1(IN_CLOEXEC)};
};

class Kills : public testing::TestWithParam<const char*> {
 protected:
  /// Plays the update undisturbed, to learn its length and its files.
  int Rehearse() {
    ChangeCounter changes(run.DownloadFolder());
    const auto player = run.Play(kQuickStart);
    const int length = changes.Await(INT_MAX, *player);
    ExpectNewGame(*player);
    whole = support::FilesIn(run.DownloadFolder());
    whole.merge(support::FilesIn(SampleRun::MirrorFolder() + "/PackageFiles"));
    return length;
  }

  void KillAfter(int count) {
    ChangeCounter changes(run.DownloadFolder());
    const auto player = run.Play(kQuickStart);
    changes.Await(count, *player);
    player->Signal(SIGKILL);
    // On a busy machine the player may reach the game before the signal does.
    const int status = player->Wait();
    ASSERT_TRUE(status == 128 + SIGKILL || status == 0) << player->Output();
    if (status != 0) ++states[State()];
  }

  void ExpectPromisesKept() {
    for (const auto& [name, content] : support::FilesIn(run.DownloadFolder())) {
      // While a package is on its way, a record names it; its part is the writer's own.
      if (name.starts_with(kPackageRecord)) {
        if (name == kPackageRecord) {
          EXPECT_TRUE(whole.contains(Json::Parse(content).At("FileName").AsString())) << content;
        }
        continue;
      }
      const bool growing = name.ends_with(".tmp") || name.ends_with(".part");
      const auto wanted = whole.find(growing ? name.substr(0, name.rfind('.')) : name);
      ASSERT_NE(wanted, whole.end()) << name;
      if (wanted->first == kManifest) {
        if (!growing) ExpectTrueManifest(Json::Parse(content));
        continue;
      }
      EXPECT_TRUE(growing ? wanted->second.starts_with(content) : wanted->second == content)
          << name;
    }
    if (HasNewVersion()) {
      auto differences = run.DifferencesFrom("1.1.0");
      // The game may already be fetching its on-demand bundle.
      std::erase_if(differences, [](auto& line) { return line.starts_with("Bundles/postcards"); });
      EXPECT_THAT(differences, IsEmpty());
    }
    EXPECT_THAT(platform::ListFolder(run.DataFolder()),
                testing::ElementsAre("Contents", "Preferences.json"));
  }

  /// Until all files are here it lists only what both versions share. Its order may vary.
  void ExpectTrueManifest(const Json& manifest) const {
    EXPECT_THAT(manifest.At("Files").AsArray(),
                testing::IsSubsetOf(Json::Parse(whole.at(kManifest)).At("Files").AsArray()));
    if (!HasNewManifest()) return;
    EXPECT_THAT(run.DifferencesFrom("1.1.0"),
                testing::Each(testing::ContainsRegex("is left over|ResSetting.json")));
  }

  bool HasNewManifest() const {
    const std::string path = run.DownloadFolder() + "/" + kManifest;
    return platform::FileExists(path) &&
           Json::Parse(platform::ReadFile(path)).At("Version").AsString() == "1.1.0";
  }

  void ExpectNewGame(support::Process& player) {
    ASSERT_EQ(player.Wait(), 0) << player.Output();
    ASSERT_EQ(run.End(), SampleRun::kGameReady) << player.Output();
    EXPECT_EQ(run.TextAt("Entry/Screen/Version"), "Game code 1.1.0");
    EXPECT_THAT(run.DifferencesFrom("1.1.0"), IsEmpty());
  }

  bool HasNewVersion() const {
    return platform::FileExists(run.DownloadFolder() + "/ResSetting.json");
  }

  std::string State() const {
    if (HasNewVersion()) return "with the version saved";
    for (const std::string& name : platform::ListFolder(run.DownloadFolder())) {
      if (name.ends_with(".tmp")) return "downloading the package";
      if (name.ends_with(".zip")) return "unzipping";
    }
    return HasNewManifest() ? "about to save the version" : "fetching files";
  }

  SampleRun run;
  Files whole;
  std::map<std::string, int> states;
};

TEST_P(Kills, LeaveEveryFileWholeAndTheNextStartFinishes) {
  // Just slow enough for the package to arrive in many pieces.
  run.Serve(GetParam(), 40 << 10);
  const int length = Rehearse();
  std::mt19937 random(Setting("FOYER_SEED", 1));
  const auto between = [&](int low, int high) {
    return low + static_cast<int>(random() % (high - low + 1));
  };

  // Each round takes its first kill from another stretch of the update, and its second from any
  // point of the start that follows. The last round aims at the few steps around the saving of the
  // version.
  const int rounds = std::max(Setting("FOYER_KILLS", 8) / 2, 2);
  for (int round = 0; round < rounds && !HasFailure(); ++round) {
    std::filesystem::remove_all(run.DownloadFolder());
    const int stretch = length * round / (rounds - 1);
    const int first = round + 1 < rounds ? between(stretch, length * (round + 1) / (rounds - 1))
                                         : length - between(1, 6);
    for (const int point : {first, between(1, length)}) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", change " << point);
      KillAfter(HasNewVersion() ? 0 : point);
      ExpectPromisesKept();
    }
    ExpectNewGame(*run.Play(kQuickStart));
  }
  for (const auto& [state, kills] : states) std::cout << kills << " kills " << state << '\n';
}

INSTANTIATE_TEST_SUITE_P(, Kills, testing::Values("package", "files"),
                         [](const auto& info) { return info.param; });

}  // namespace
