/*
 * Updates the sample on a small in-memory file system that fills up at a chosen point, then checks
 * that a second start with enough room completes the update. SetUp mounts it over the download
 * folder before the test starts any process, so the player inherits the mount. Between starts only
 * the size changes, and the files stay, so recovery begins from what the failed start left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/files.h"
#include "tests/support/sample_run.h"

namespace {

using support::SampleRun;
using testing::HasSubstr;

/// Gives this process, and those it starts, mounts of their own.
bool EnterMountNamespace() {
  // Read before unshare, because in a new user namespace without a map the ids read as the
  // overflow id. "0 1000 1" maps root inside to user 1000 outside, for one id.
  const std::string user = "0 " + std::to_string(getuid()) + " 1";
  const std::string group = "0 " + std::to_string(getgid()) + " 1";
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // Without privileges the kernel refuses a gid_map until setgroups is denied, so this line
    // comes first.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << user;
    std::ofstream("/proc/self/gid_map") << group;
  }
  // Private mounts do not spread back to the rest of the machine.
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

/// The download folder is a real file system, in memory, whose size the test sets.
class FullDisk : public testing::Test {
 protected:
  static constexpr uint64_t kPlenty = 256 << 20;

  void SetUp() override {
    platform::CreateFolders(folder);
    if (!EnterMountNamespace() || mount("foyer", folder.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "this machine lets the test mount no file system";
    }
  }

  // This runs before the members are destroyed, so the mount is gone when the temporary folder is
  // removed.
  void TearDown() override { umount2(folder.c_str(), MNT_DETACH); }

  /// Answers the console.
  std::string PlayWithRoom(uint64_t bytes, const std::string& end) {
    const std::string size = "size=" + std::to_string(bytes);
    // A remount keeps the files, and fails if they already take more than the new size.
    EXPECT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, size.c_str()), 0);
    const auto player = run.Play({"--scene", "launcher", "--until", "Entry"});
    EXPECT_EQ(player->Wait(), 0);
    EXPECT_EQ(run.End(), end) << player->Output();
    return player->Output();
  }

  /// `file` ends the name of the file that finds no room.
  void ExpectErrorThenRecovery(uint64_t room, const std::string& file) {
    EXPECT_THAT(PlayWithRoom(room, SampleRun::kErrorPage),
                HasSubstr(file + ": No space left on device"));
    // No saved version may remain after the failure, or the next start could take the update for
    // finished.
    EXPECT_FALSE(platform::FileExists(folder + "/ResSetting.json"));
    EXPECT_THAT(PlayWithRoom(kPlenty, "Entry"), HasSubstr("code 1.1.0"));
    EXPECT_THAT(run.DifferencesFrom("1.1.0"), testing::IsEmpty());
  }

  SampleRun run;
  const std::string folder = run.DownloadFolder();
  const uint64_t package_size =
      platform::FileSize(SampleRun::MirrorFolder() + "/PackageFiles/1.0.0_1.1.0.zip").value();
};

TEST_F(FullDisk, DuringThePackagesDownload) {
  run.Serve("package");
  ExpectErrorThenRecovery(package_size / 2, ".zip.tmp");
}

TEST_F(FullDisk, DuringTheUnzip) {
  run.Serve("package");
  // The whole package fits, with half its size left over for the files unpacked beside it.
  ExpectErrorThenRecovery(package_size * 3 / 2, ".bundle.part");
}

TEST_F(FullDisk, AmongTheSingleFiles) {
  run.Serve("files");
  ExpectErrorThenRecovery(package_size / 2, ".bundle.part");
}

TEST_F(FullDisk, WhenOnlyTheRecordsAreLeftToSave) {
  run.Serve("files");
  PlayWithRoom(kPlenty, "Entry");
  platform::RemoveFile(folder + "/ResSetting.json");
  struct statvfs disk;
  ASSERT_EQ(statvfs(folder.c_str(), &disk), 0);
  // The space in use without ResSetting.json: 65536 blocks with 65000 free, of 4096 bytes each,
  // give 2195456 bytes. At that size no block is left for the record.
  const uint64_t room = (disk.f_blocks - disk.f_bfree) * disk.f_frsize;
  ExpectErrorThenRecovery(room, "ResSetting.json.part");

  // The recovered files need more than `room`, so they must go before the remount. Only the
  // contents are removed, as the folder itself is the mount point.
  for (const auto& name : platform::ListFolder(folder))
    std::filesystem::remove_all(folder + "/" + name);
  ExpectErrorThenRecovery(room, "UpdaterManifest.json.part");
}

}  // namespace
