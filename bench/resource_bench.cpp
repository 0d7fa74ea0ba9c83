/*
 * Times reading the bundle config into tables, and loading and releasing an asset that is already
 * loaded, with a plain hash map lookup to compare against. `WriteConfig` points the device at a
 * temporary folder and writes the config there, so it must run before a manager is initialized.
 * The replaced `operator new` at the end feeds the allocation count that `CachedLoadAndRelease`
 * reports.
 */
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <cstdlib>
#include <new>

#include "client/resource/asset_bundle_manager.h"
#include "client/resource/resource_manager.h"
#include "platform/base/digest.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "sample/packer/bundle_config_writer.h"
#include "tests/support/files.h"

namespace {

// Never reset, so a reader takes the difference of two readings.
size_t allocations = 0;

constexpr int kCachedAssets = 1000;

std::string AssetPath(int index) {
  return fmt::format("Assets/Contents/Generated/Folder{}/asset_{}.txt", index / 100, index);
}

std::string BundleName(int index) { return fmt::format("generated/bundle_{}.ab", index); }

// Ten assets to a bundle, each with three dependencies.
void WriteConfig(int entries) {
  // Static, because the device's paths must stay valid after the return; a later call writes its
  // config over the earlier one.
  static const support::TempFolder folder;
  platform::Device::Current().app_folder = folder / "app";
  platform::Device::Current().data_folder = folder / "data";
  platform::Console::SetEnabled(false);

  ABConfig config;
  for (int i = 0; i < entries; ++i) {
    const std::string bundle = BundleName(i / 10);
    // Entry 537 lies in bundle 53 and depends on bundles 0, 1 and 5.
    config.ABConfigList.push_back({AssetPath(i),
                                   bundle,
                                   platform::Md5::Of(bundle + "hash"),
                                   platform::Md5::Of(bundle),
                                   {BundleName(0), BundleName(1), BundleName(i / 100)}});
  }
  support::WriteFile(ResourceManager::AppContentPath() + "/AssetBundleConfig.bytes",
                     sample::SerializeBundleConfig(config));
}

// From the file to the finished tables, and dropping those of the round before.
void ReadAndIndexConfig(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  WriteConfig(entries);
  auto& bundles = AssetBundleManager::Instance();
  for (auto _ : state) bundles.Initialize();
  // Checked on the tables of the last round, so that a failed read does not pass for a fast one.
  if (std::ssize(bundles.GetAssetsInDirectory("")) != entries) state.SkipWithError("not read");
  state.counters["per_entry"] = benchmark::Counter(
      entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ReadAndIndexConfig)->Arg(1000)->Arg(50'000)->Unit(benchmark::kMillisecond);

// The yardstick for `CachedLoadAndRelease`.
void MapLookup(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (int i = 0; i < kCachedAssets; ++i) map[AssetPath(i)] = i;
  const std::string path = AssetPath(kCachedAssets / 2);
  // The path is that of asset 500, which the map holds, so the result of `find` can be
  // dereferenced.
  for (auto _ : state) benchmark::DoNotOptimize(map.find(path)->second);
}
BENCHMARK(MapLookup);

// Every release is the last one, which is the dearer case.
void CachedLoadAndRelease(benchmark::State& state) {
  WriteConfig(kCachedAssets);
  // The grouping must match `WriteConfig`: `first` = 500 writes bundle 50 with assets 500 to 509.
  for (int first = 0; first < kCachedAssets; first += 10) {
    support::ZipEntries assets;
    for (int i = first; i < first + 10; ++i) assets.emplace_back(AssetPath(i), "text");
    support::WriteFile(ResourceManager::AppBundlesPath() + "/" + BundleName(first / 10),
                       support::MakeZip(assets));
  }
  auto& resources = ResourceManager::Instance();
  resources.Initialize();
  for (int i = 0; i < kCachedAssets; ++i) resources.PreloadResource(AssetPath(i));

  const std::string path = AssetPath(kCachedAssets / 2);
  // Read after `path` is built, and again before the counters are filled, so that neither adds to
  // the figure. It is a total for all iterations.
  const size_t before = allocations;
  for (auto _ : state) {
    resources.ReleaseResource(resources.LoadResource<platform::TextAsset>(
        path, EUnloadResType::Time, ResourceManager::DEFAULT_EXPIRE_TIME));
  }
  const size_t made = allocations - before;
  state.counters["allocations"] = static_cast<double>(made);
  if (!resources.GetResourceItemFromPool(path)->RawObj) state.SkipWithError("not loaded");
  resources.Terminate();
}
BENCHMARK(CachedLoadAndRelease);

}  // namespace

// Replaced for the whole process, so the libraries' allocations are counted too.
[[gnu::noinline]] void* operator new(size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size)) return memory;
  throw std::bad_alloc();
}
// Both forms use `free`, since `operator new` takes its memory from `malloc`.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }
