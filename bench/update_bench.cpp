// Whole updates by the real player, beside the standard tools doing the same work. The mirror is
// nginx on loopback, and all files lie in TMPDIR, which bench/run puts on a memory file system.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

#include "client/core/json_helper.h"
#include "client/update/update_files.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/base/zip.h"
#include "tests/support/login_server.h"
#include "tests/support/mirror.h"
#include "tests/support/sample_run.h"

namespace {

using QVLib::JsonHelper;
using support::WriteFile;
using Seconds = std::chrono::duration<double>;

constexpr double kMebibyte = 1 << 20;

// Throws, since most callers are helpers with no benchmark state to mark as failed. `otherwise` is
// evaluated even when the condition holds.
void Require(bool condition, const std::string& otherwise) {
  if (!condition) throw std::runtime_error(otherwise);
}

/// Serves a folder of its own, which starts out with the settings of an update to 1.1.0.
class Nginx {
 public:
  // The two empty files are placeholders: `ServePackage` later writes its manifest over one of
  // them. The process starts only after the configuration is written.
  Nginx() {
    Put("AppSetting.json", "{}");
    Put("ResSetting.json", JsonHelper::Serialize(ZR::ResSetting{"1.1.0"}));
    Put("Redirect_ResSetting.json", "");
    Put("PackageUpdaterManifest.json", "");
    // `{0}` is the folder and `{1}` the port; doubled braces come out single. Without a daemon or
    // master, nginx stays the very process that `process_` holds. The log format must keep its
    // three fields in the order in which `FirstContentRequest` reads them.
    WriteFile(folder_ / "nginx.conf", fmt::format(R"(
      daemon off; master_process off; pid {0}/pid; events {{}}
      http {{
        log_format times '$msec $request_time $uri'; access_log {0}/log times;
        sendfile on; keepalive_requests 100000;
        client_body_temp_path {0}; proxy_temp_path {0}; fastcgi_temp_path {0};
        uwsgi_temp_path {0}; scgi_temp_path {0};
        server {{ listen 127.0.0.1:{1}; root {0}/root; }}
      }})",
                                                  folder_.Path(), port_));
    process_.emplace(
        std::vector<std::string>{"/usr/sbin/nginx", "-e", "stderr", "-c", folder_ / "nginx.conf"});
    // nginx writes its pid file after it has opened its listening socket, so from then on a client
    // can connect. Should it exit first, this throws with its error output instead of waiting
    // forever.
    while (!platform::FileExists(folder_ / "pid"))
      Require(process_->IsRunning(), process_->ErrorOutput());
  }

  void Put(const std::string& path, platform::ByteView content) {
    // nginx looks files up at each request, so they can be added or replaced while it runs.
    WriteFile(folder_ / ("root/" + path), content);
  }

  std::string Url() const { return support::LoopbackUrl(port_); }

  /// When the first request for anything but a settings file began, since the log was last cleared.
  double FirstContentRequest() const {
    std::ifstream log(folder_ / "log");
    std::string path;
    for (double end, took; log >> end >> took >> path;) {
      // A line holds the time at which the request ended and how long it took: "100.250 0.050
      // /Bundles/1" gives a beginning at 100.2.
      if (!path.ends_with(".json")) return end - took;
    }
    throw std::runtime_error("no content was asked for");
  }

  // Emptied in place, not deleted: nginx keeps the file open and appends to it, so the next line
  // lands at its start.
  void ClearLog() const { std::filesystem::resize_file(folder_ / "log", 0); }

 private:
  support::TempFolder folder_;
  int port_ = support::DeadPort().Port();
  // Declared last and so destroyed first, while the folder it serves still exists. Optional,
  // because its configuration must be written before it starts.
  std::optional<support::Process> process_;
};

double PeakMemory(const support::Process& process) {
  std::ifstream status(fmt::format("/proc/{}/status", process.Id()));
  double kibibytes = 0;
  for (std::string word; status >> word;) {
    // The kernel's high-water mark of resident memory, in KiB. The result stays 0 if the process
    // is gone or its status has no such line.
    if (word == "VmHWM:") status >> kibibytes;
  }
  return kibibytes * 1024;
}

struct Start {
  double peak_memory = 0;
  double longest_frame_ms = 0;
  /// From the first request for content to the saved version; 0 without an update.
  double update_seconds = 0;
};

/// `mirror` is an `Nginx`, or the tests' mirror, which knows no times of its own: for it the update
/// is timed from the player's launch.
template <class Mirror>
Start PlayToTheGame(const Mirror& mirror, bool up_to_date) {
  const support::LoginServer login;
  const support::SampleRun run;
  const std::string version_file = run.DownloadFolder() + "/ResSetting.json";
  run.PointAt(mirror.Url(), login.Port());
  // With the served version already saved, the run has nothing to update and shows what the player
  // costs by itself.
  if (up_to_date) WriteFile(version_file, JsonHelper::Serialize(ZR::ResSetting{"1.1.0"}));
  // The wall clock, since this is set against a file's modification time and nginx's log, which
  // both count from the epoch.
  double began = Seconds(std::chrono::system_clock::now().time_since_epoch()).count();
  // Otherwise the search would find the content requests of an earlier run.
  if constexpr (std::is_same_v<Mirror, Nginx>) mirror.ClearLog();

  Start start;
  const auto player = run.Play({"--fps", "0", "--scene", "launcher", "--until", "Entry"});
  while (player->IsRunning()) {
    // Read while the player lives, since the figure goes with the process. Being a high-water
    // mark, it misses no peak between samples, only growth after the last one; `max` keeps it when
    // a late reading gives 0.
    start.peak_memory = std::max(start.peak_memory, PeakMemory(*player));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Require(run.End() == "Entry", player->Output());
  start.longest_frame_ms = run.Report().At("longest_frame_ms").AsNumber();
  if (struct stat saved; !up_to_date && stat(version_file.c_str(), &saved) == 0) {
    if constexpr (std::is_same_v<Mirror, Nginx>) began = mirror.FirstContentRequest();
    // Content first asked for at 100.2 and a version saved at 103.7 make 3.5 seconds.
    start.update_seconds = saved.st_mtim.tv_sec + saved.st_mtim.tv_nsec / 1e9 - began;
  }
  return start;
}

double TimeScript(const std::string& script) {
  const support::TempFolder folder;
  const auto begin = std::chrono::steady_clock::now();
  // `-e` ends the script at the first command that fails, so a failed download cannot pass as a
  // quick run. The folder is removed after the time is taken.
  support::Process shell({"sh", "-ec", "cd " + folder.Path() + "; " + script});
  Require(shell.Wait() == 0, shell.ErrorOutput());
  return Seconds(std::chrono::steady_clock::now() - begin).count();
}

void Compare(benchmark::State& state, const Nginx& mirror, const std::string& tools_script) {
  for (auto _ : state) {
    // The idle run comes first as the baseline: its peak is subtracted from that of the update,
    // which leaves the memory that updating adds. A `ratio` above 1 means that the player took
    // longer than the tools.
    const Start idle = PlayToTheGame(mirror, true);
    const Start update = PlayToTheGame(mirror, false);
    const double tools = TimeScript(tools_script);
    state.SetIterationTime(update.update_seconds);
    state.counters = {{"tools_ms", tools * 1000},
                      {"ratio", update.update_seconds / tools},
                      {"extra_MiB", (update.peak_memory - idle.peak_memory) / kMebibyte},
                      {"longest_frame_ms", update.longest_frame_ms},
                      {"idle_longest_frame_ms", idle.longest_frame_ms}};
  }
}

/// A package of 1,000 files, each half noise and half zeros, and the manifest that offers it.
std::pair<platform::Bytes, platform::Bytes> MakePackage(size_t unpacked_mebibytes) {
  constexpr int kFiles = 1000;
  // For 500 MiB this is 524,288 bytes a file, of which 262,144 are noise.
  const size_t file_size = (unpacked_mebibytes << 20) / kFiles;
  platform::ZipWriter writer;
  writer.Add({.name = "Bundles/"});
  for (int i = 1; i <= kFiles; ++i) {
    writer.Add({.name = fmt::format("Bundles/{}", i)},
               support::RandomBytes(file_size / 2, i).append(file_size / 2, '\0'));
  }
  const platform::Bytes package = writer.Finish();
  // Size and digest describe the finished zip, so the entity can be made only after `Finish`. The
  // last number is 1,001, as the folder's own entry counts too.
  const ZR::PackageFileEntity entity{"1.0.0",
                                     "1.1.0",
                                     "p.zip",
                                     std::ssize(package),
                                     platform::ToUpper(platform::Md5::Of(package)),
                                     kFiles + 1};
  return {package, JsonHelper::Serialize(ZR::PackageUpdaterManifest{.Files = {{entity}}})};
}

std::unique_ptr<Nginx> ServePackage(size_t unpacked_mebibytes) {
  const auto [package, manifest] = MakePackage(unpacked_mebibytes);
  auto mirror = std::make_unique<Nginx>();
  mirror->Put("PackageFiles/p.zip", package);
  mirror->Put("PackageUpdaterManifest.json", manifest);
  return mirror;
}

void Package(benchmark::State& state) {
  // Kept for the life of the process, so that a further call with the same size reuses the package
  // and its server.
  static std::map<int64_t, std::unique_ptr<Nginx>> mirrors;
  auto& mirror = mirrors[state.range()];
  if (!mirror) mirror = ServePackage(state.range());
  Compare(
      state, *mirror,
      fmt::format("curl -sfO {}/PackageFiles/p.zip; md5sum p.zip; unzip -q p.zip", mirror->Url()));
}

/// The first package from the tests' mirror, which can cut an answer: the first once at 1 MiB, or
/// none. The rest comes by a retry within the start, whose digest goes on from the cut.
void PackageCutOnce(benchmark::State& state) {
  // One mirror serves the runs with and without a cut, so both fetch the same package.
  static const std::unique_ptr<support::Mirror> mirror = [] {
    auto served = std::make_unique<support::Mirror>();
    const auto [package, manifest] = MakePackage(500);
    served->Serve("AppSetting.json", "{}");
    served->Serve("ResSetting.json", JsonHelper::Serialize(ZR::ResSetting{"1.1.0"}));
    served->Serve("Redirect_ResSetting.json", "");
    served->Serve("PackageUpdaterManifest.json", manifest);
    served->Serve("PackageFiles/p.zip", package);
    return served;
  }();
  for (auto _ : state) {
    if (state.range() > 0) mirror->Misbehave("PackageFiles/p.zip", {.cut_after = 1 << 20}, 1);
    // The mirror's list of paths goes on from run to run; only those after this point belong to
    // this one.
    const size_t before = mirror->Paths().size();
    const Start update = PlayToTheGame(*mirror, false);
    const std::vector<std::string> asked = mirror->Paths();
    state.SetIterationTime(update.update_seconds);
    state.counters = {
        {"package_requests", std::count(asked.begin() + before, asked.end(), "PackageFiles/p.zip")},
        {"longest_frame_ms", update.longest_frame_ms}};
  }
}

void SingleFiles(benchmark::State& state) {
  Nginx mirror;
  ZR::UpdaterManifest manifest{.Version = "1.1.0"};
  // `Files` is empty until this, and must hold a list before the loop adds to it.
  manifest.Files.emplace();
  for (int i = 1; i <= state.range(); ++i) {
    const std::string name = std::to_string(i);
    const platform::Bytes content = support::RandomBytes(16 << 10, i);
    mirror.Put("Bundles/" + name, content);
    // The files are named 1, 2 and so on, to match the range that curl is given below.
    manifest.Files->push_back(
        {ZR::EUpdateFileType::Bundle, name, std::ssize(content), platform::Md5::Of(content), name});
  }
  mirror.Put("UpdaterManifest.json", JsonHelper::Serialize(manifest));
  // The quotes keep the shell from treating the brackets as a pattern, so that curl expands them
  // itself.
  Compare(state, mirror, fmt::format("curl -sfO '{}/Bundles/[1-{}]'", mirror.Url(), state.range()));
}

void OnceEach(benchmark::internal::Benchmark* benchmark) {
  // Manual time makes the result what `SetIterationTime` was given, which leaves out the idle run
  // and the tools. One iteration is already a whole update.
  benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(Package)->ArgName("MiB")->Arg(500)->Arg(2000)->Apply(OnceEach);
BENCHMARK(PackageCutOnce)->ArgName("cut")->Arg(0)->Arg(1)->Apply(OnceEach);
BENCHMARK(SingleFiles)->Arg(2000)->Apply(OnceEach);

}  // namespace
