#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/json.h"
#include "tests/support/process.h"

namespace support {

/// The sample on one device: a copy of its application package, a data folder that lasts from one
/// start of the real player to the next, and the sample's servers. A target that uses it depends on
/// the targets `sample` and `foyer-player`.
///
///     SampleRun run;
///     run.Serve("package");
///     run.Play()->Wait();
///     EXPECT_THAT(run.DifferencesFrom("1.1.0"), IsEmpty());
class SampleRun {
 public:
  using Words = std::vector<std::string>;

  /// Where a start can end, as paths for the player. The game is ready once it has fetched and
  /// shown its on-demand asset.
  static constexpr const char* kGameReady = "Entry/Screen/Postcard/Caption";
  static constexpr const char* kErrorPage = "UIUpdateCanvas/errorPage";
  static constexpr const char* kOutdatedDialog = "UIUpdateCanvas/pVersionUnmatch";

  /// Of a sample as the packer lays it out, with app/ and mirror/: by default the built one. The
  /// stored language is English.
  explicit SampleRun(std::string sample = BuildPath("sample"));

  /// Starts the servers, in place of any earlier ones, and points the package at them. The
  /// scenarios are those of ./run; a pace of 0 is no limit. The options are the servers' own.
  void Serve(const std::string& scenario, int kib_per_second = 0, const Words& options = {});

  /// Points the package at servers of the test's own, which can serve `MirrorFolder`.
  void PointAt(const std::string& mirror_url, int login_port) const;

  /// The paths that the mirror has been asked for since `Serve`, in order.
  Words Requests() const;

  /// The headless player, which stops at any of the three ends. The options may add other ends, or
  /// set "--fps" and "--timeout".
  Words Command(const Words& options = {}) const;
  std::unique_ptr<Process> Play(const Words& options = {}) const;

  /// Of the last start, which must have ended in good order.
  platform::Json Report() const;

  /// From that report: the path at which it stopped, or else "quit" or "timeout"; and what the text
  /// at a path said.
  std::string End() const;
  std::string TextAt(const std::string& path) const;

  /// One line for each way in which the download folder, laid over the package, is not that version
  /// of the sample's mirror: a file that is missing, differs or is left over. On-demand bundles may
  /// be missing.
  Words DifferencesFrom(const std::string& version) const;

  std::string AppFolder() const { return folder_ / "app"; }
  std::string DataFolder() const { return folder_ / "data"; }
  std::string DownloadFolder() const { return folder_ / "data/Contents"; }
  /// The built sample's.
  static std::string MirrorFolder() { return BuildPath("sample/mirror"); }

 private:
  std::string SettingsFile() const { return folder_ / "app/Contents/GameSettings.txt"; }

  std::string sample_;
  TempFolder folder_;
  std::unique_ptr<Process> servers_;
};

}  // namespace support
