// The on-demand downloader's scheduler at scale. All files lie in TMPDIR, which bench/run puts on a
// memory file system; the mirror is the tests' own, on loopback.

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "client/core/json_helper.h"
#include "client/download/extra_resource_downloader.h"
#include "client/resource/resource_manager.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "platform/world/frame.h"
#include "tests/support/content.h"
#include "tests/support/mirror.h"

namespace {

using QVLib::EDownloadStatus;
using QVLib::ExtraResourceDownloader;

void Require(bool condition, const std::string& otherwise) {
  if (!condition) throw std::runtime_error(otherwise);
}

// The same for every bench, since the resource manager composes its folders once.
const support::TempFolder& Folder() {
  static const support::TempFolder folder;
  return folder;
}

/// An application that ships `files` bundles, which its manifest lists with an unknown type, so
/// that the default group's pass finds them; and one asset, "q.txt", that needs as many others,
/// which lie aside until they are to arrive.
class Content {
 public:
  explicit Content(int files) {
    platform::Device::Current().app_folder = folder_ / "app";
    platform::Device::Current().data_folder = folder_ / "data";
    platform::Console::SetEnabled(false);
    for (const char* name : {"app", "data", "aside"}) std::filesystem::remove_all(folder_ / name);

    const std::string contents = folder_ / "app/Contents";
    const support::TestBundle shaders = support::ShaderVariantsBundle();
    support::TestBundle needed{"q0", {{"q.txt", "text of q"}}};
    std::map<std::string, QVLib::ResourceFile> shipped{{shaders.name, {}}};
    for (int i = 0; i < files; ++i) {
      const std::string name = fmt::format("p{}", i);
      shipped[name] = {QVLib::EResourceFileType::Bundle, name, 1};
      listed_.push_back({.FileName = name, .FileSize = 1});
      if (i > 0) needed.dependencies.push_back(fmt::format("q{}", i));
      support::WriteFile(fmt::format("{}/q{}", Aside(), i), "bundle");
    }
    support::WriteBundles(contents, {shaders});
    support::WriteBundleConfig(contents, {shaders, needed});
    support::WriteFile(contents + "/AppResourceConfig.json", QVLib::JsonHelper::Serialize(shipped));
  }

  /// Starts the resource system and the downloader anew, with a default group of the shipped files
  /// and, when one is to wait, a file that the mirror lacks. Then requests "q.txt", whose bundles
  /// arrive afterwards, and answers that group.
  ExtraResourceDownloader::Group Prepare(bool aGroupWaits) {
    auto& downloader = ExtraResourceDownloader::Instance();
    downloader.Terminate();
    ResourceManager::Instance().Terminate();
    if (std::filesystem::exists(Bundles())) std::filesystem::rename(Bundles(), Aside());

    auto files = listed_;
    if (aGroupWaits) files.push_back({QVLib::EResourceFileType::Bundle, "missing", 1});
    support::WriteFile(folder_ / "app/Contents/ExtraDownloadManifest.json",
                       QVLib::JsonHelper::Serialize(
                           QVLib::ExtraDownloadManifest{.ResourceFiles = std::move(files)}));
    ResourceManager::Instance().Initialize();
    QVLib::ServerAddressGroup mirrors;
    mirrors.Add({mirror_.Url(), "v", 0});
    downloader.Initialize(mirrors);

    const auto waiting = downloader.DefaultDownloadGroup();
    const EDownloadStatus ends = aGroupWaits ? EDownloadStatus::Failure : EDownloadStatus::Success;
    while (waiting->Status != ends) {
      downloader.OnUpdate();
      platform::RunFrame(0);
    }
    // It is reported, or demoted to wait out its pause on the clock that stands still.
    downloader.OnUpdate();
    Require(!aGroupWaits || waiting->Status == EDownloadStatus::Pending, "the group does not wait");

    downloader.DownloadMutiAsync("q", {"q.txt"}, nullptr, {}, QVLib::EDownloadPrority::High,
                                 nullptr);
    const auto passing = downloader.PeekInDownloadQueue("q");
    Require(passing && std::ssize(passing->Entities) == std::ssize(listed_), "q not requested");
    std::filesystem::remove(Bundles());
    std::filesystem::rename(Aside(), Bundles());
    return passing;
  }

 private:
  std::string Bundles() const { return ResourceManager::DownloadBundlesPath(); }
  std::string Aside() const { return folder_ / "aside"; }

  const support::TempFolder& folder_ = Folder();
  support::Mirror mirror_;
  std::vector<QVLib::ResourceFile> listed_;
};

// One `OnUpdate` that passes a group over present files, with no group waiting, or while the
// default group of one file more waits for want of its last.
void PassOverPresentFiles(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const bool aGroupWaits = state.range(1) != 0;
  Content content(files);
  for (auto _ : state) {
    state.PauseTiming();
    const auto passing = content.Prepare(aGroupWaits);
    state.ResumeTiming();
    ExtraResourceDownloader::Instance().OnUpdate();
    state.PauseTiming();
    Require(passing->Status == EDownloadStatus::Success, "not passed within the call");
    state.ResumeTiming();
  }
  state.counters["per_file"] = benchmark::Counter(
      files, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PassOverPresentFiles)
    ->ArgNames({"files", "waiting"})
    ->ArgsProduct({{20'000, 50'000, 100'000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

/// `groups` groups of one asset that needs `files` bundles, all missing under names that the bundle
/// folder refuses to keep, so that each pass fails without a fetch; and a held group that lacks the
/// second of them, which it finds present once that is put there. The groups share their
/// dependency bundles, as a level's assets do.
class SharedFiles {
 public:
  SharedFiles(int groups, int files) : groups_(groups) {
    platform::Device::Current().app_folder = folder_ / "app";
    platform::Device::Current().data_folder = folder_ / "data";
    platform::Console::SetEnabled(false);
    for (const char* name : {"app", "data"}) std::filesystem::remove_all(folder_ / name);
    const std::string contents = folder_ / "app/Contents";
    const support::TestBundle shaders = support::ShaderVariantsBundle();
    support::TestBundle shared{"s0.part", {{"s.txt", "text of s"}}};
    for (int i = 1; i < files; ++i) shared.dependencies.push_back(fmt::format("s{}.part", i));
    const support::TestBundle finder{"t", {{"t.txt", "text of t"}}, {"s1.part"}};
    support::WriteBundles(contents, {shaders});
    support::WriteBundleConfig(contents, {shaders, shared, finder});
    support::WriteFile(contents + "/AppResourceConfig.json",
                       QVLib::JsonHelper::Serialize(std::map<std::string, QVLib::ResourceFile>{
                           {shaders.name, {}}, {"t", {}}}));
  }

  /// Starts anew, fails every group's pass, and answers the held group, to be resumed once its
  /// file is there.
  ExtraResourceDownloader::Group Prepare() {
    auto& downloader = ExtraResourceDownloader::Instance();
    downloader.Terminate();
    ResourceManager::Instance().Terminate();
    std::filesystem::remove_all(folder_ / "data");
    ResourceManager::Instance().Initialize();
    QVLib::ServerAddressGroup mirrors;
    mirrors.Add({mirror_.Url(), "v", 0});
    downloader.Initialize(mirrors);
    for (int i = 0; i < groups_; ++i) {
      downloader.DownloadMutiAsync(fmt::format("g{}", i), {"s.txt"}, nullptr, {},
                                   QVLib::EDownloadPrority::High, nullptr);
    }
    downloader.DownloadMutiAsync("t", {"t.txt"}, nullptr, {}, QVLib::EDownloadPrority::Fantastic,
                                 nullptr);
    const auto held = downloader.PeekInDownloadQueue("t");
    downloader.PauseDownloadGroup(held);
    for (int i = 0; i <= groups_; ++i) downloader.OnUpdate();
    const auto& waiting =
        downloader.DownloadGroups()[static_cast<size_t>(QVLib::EDownloadPrority::Middle)];
    Require(std::ssize(waiting) == groups_, "the groups did not fail");
    support::WriteFile(ResourceManager::DownloadBundlesPath() + "/s1.part", "bundle");
    downloader.ResumeDownloadGroup(held);
    return held;
  }

 private:
  const support::TempFolder& folder_ = Folder();
  support::Mirror mirror_;
  int groups_;
};

// One `OnUpdate` in which a file arrives that many waiting groups lack, and ends their pauses.
void ArrivalForWaitingGroups(benchmark::State& state) {
  SharedFiles content(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    const auto finder = content.Prepare();
    state.ResumeTiming();
    ExtraResourceDownloader::Instance().OnUpdate();
    state.PauseTiming();
    Require(finder->Status == EDownloadStatus::Success, "not found within the call");
    state.ResumeTiming();
  }
}
BENCHMARK(ArrivalForWaitingGroups)
    ->ArgNames({"groups", "files"})
    ->ArgsProduct({{1'000, 8'000}, {22}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
