/*
 * Exercises the resource manager against real bundle files: loading, reference counts, release
 * policies, timed sweeps, updates and restarts. Tests hold items, drop them by item, object or
 * path, and then look at two places that must agree: the manager's item cache and the reference
 * counts of the bundles below it. Time is moved by hand through Pass(), so expiry is exact. The
 * last test mixes these operations at random and checks that nothing is left over.
 */
#include <filesystem>
#include <random>

#include "platform/base/files.h"
#include "platform/content/builtin_resources.h"
#include "tests/client/resource/resource_fixture.h"

namespace {

using enum EUnloadResType;
using QVLib::EResourceFileStatus;
using QVLib::EResourceFileType;
using support::WriteFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Resources : public ResourceFixture {
 protected:
  bool IsCached(const std::string& path) { return !!resources.GetResourceItemFromPool(path); }

  // The clock moves first and the manager is updated after it, so the sweep sees the new time.
  void Pass(double seconds) {
    Step(1, seconds);
    resources.OnUpdate();
  }
};

// The second load asks for another policy but gets the same item, which then has two references.
// The first release leaves the asset usable; the second drops the last reference, and the policy
// of the first load applies. Time and Never keep the item cached, while the other three let it go
// together with its bundles.
TEST_F(Resources, TheFirstLoadsPolicyDecidesWhatTheLastReleaseDoes) {
  Start();
  // A repeated call changes nothing and is answered with one log line.
  resources.Initialize();
  EXPECT_THAT(Infos(), ElementsAre("[DEFAULT]:ResourceManager.Initialize 重复初始化"));
  for (const EUnloadResType policy : {None, Loaded, LevelLoaded, Time, Never}) {
    const Item item = Load("A/hero.txt", policy);
    EXPECT_EQ(Load("A/hero.txt", policy == None ? Never : None), item);
    resources.ReleaseResource(item->RawObj);
    EXPECT_EQ(TextOf(item), "hero");
    resources.ReleaseResource("A/hero.txt");

    const bool stays = policy == Time || policy == Never;
    EXPECT_EQ(IsCached("A/hero.txt"), stays);
    EXPECT_EQ(item->m_eResourceStatus, stays ? EResourceStatus::Loaded : EResourceStatus::Waiting);
    // The bool is compared as a number: 1 while the cached item keeps hero.ab, and through it
    // common.ab, loaded, and 0 once it is gone.
    EXPECT_EQ(References("common.ab"), stays);
    // Clears the cache, because an item kept by one round would pass its policy on to the next.
    resources.ReInitialize();
  }
}

TEST_F(Resources, TheSweepTakesOnlyUnreferencedItemsPastTheirExpiry) {
  Start({{"more.ab", {{"held", "1"}, {"endless", "2"}, {"never", "3"}}}});
  // Stays referenced, so its expiry of one second must not matter. The two below are unreferenced,
  // but an expiry of 0 and the policy Never each keep an item from being swept.
  Load("held", Time, 1);
  resources.ReleaseResource(Load("endless", Time, 0));
  resources.ReleaseResource(Load("never", Never, 1));
  // A preloaded item is held by nobody, so it can expire. It is still cached after 180 + 59 = 239
  // seconds and gone at 240.
  resources.PreloadResource("A/hero.txt");
  Pass(180);
  Pass(59);
  EXPECT_TRUE(IsCached("A/hero.txt"));
  Pass(1);
  EXPECT_FALSE(IsCached("A/hero.txt"));
  EXPECT_EQ(References("hero.ab"), 0);
  // The items "held", "endless" and "never" have one reference each on their bundle.
  EXPECT_EQ(References("more.ab"), 3);
}

TEST_F(Resources, AOneShotLoadReleasesItsOwnReferenceOnly) {
  Start();
  // LoadConfig takes a reference, copies out the text and gives the reference back, which empties
  // the cache again if nobody else holds the item.
  EXPECT_EQ(resources.LoadConfig("A/hero.txt")->Text(), "hero");
  EXPECT_FALSE(IsCached("A/hero.txt"));

  // The wrong type leaves an item without an asset in the cache.
  const Item empty = resources.LoadResource<platform::Sprite>("A/hero.txt", None, 0);
  EXPECT_THAT(Infos(), ElementsAre("[ERROR]:资源加载失败，当前路径资源不存在: A/hero.txt"));
  // The text is found although the cached item has no asset, and that item stays in place with its
  // single reference. Were the one-shot load to release more than it took, the count would fall to
  // 0 and hero.ab would be unloaded.
  EXPECT_EQ(resources.LoadConfig("A/hero.txt")->Text(), "hero");
  EXPECT_EQ(resources.GetResourceItemFromPool("A/hero.txt"), empty);
  EXPECT_EQ(empty->ReferenceCount, 1);
  EXPECT_EQ(References("hero.ab"), 1);
}

TEST_F(Resources, BuiltinResourcesStandInOnlyWhereThereIsNoBundle) {
  WriteFile(App("Resources/hero.txt"), "built in");
  Start({{"level.ab", {{"L/hero.txt", "hidden"}, {"L/one.scene", "{}"}}}});
  // The folder and the extension play no part in finding a built-in resource:
  // "Elsewhere/hero.json" is in no bundle and is answered by Resources/hero.txt.
  EXPECT_EQ(TextOf(Load("Elsewhere/hero.json")), "built in");
  // This path belongs to a bundle, so a failed load stays empty instead of falling back to the
  // built-in hero.
  EXPECT_EQ(TextOf(Load("L/hero.txt")), "no asset");

  const auto forced = std::make_shared<ResourceItem>();
  forced->Path = "A/hero.txt";
  // The flag reverses the choice: A/hero.txt is in hero.ab, yet the built-in text is delivered.
  forced->ForceLoadFromDist = true;
  std::string heard;
  forced->OnResLoadEvent = [&](const Item& item, const std::any&) { heard = TextOf(item); };
  forced->Load();
  EXPECT_EQ(heard, "built in");
}

TEST_F(Resources, ItemsFromBeforeAnUpdateNeverTouchTheNewOnes) {
  Start();
  const Item old = Load("A/hero.txt");
  // Bundles in the data folder take the place of packaged ones of the same name once the manager
  // is reinitialised.
  support::WriteBundles(Data("Contents"), {{"hero.ab", {{"A/hero.txt", "newer"}}}});
  resources.ReInitialize();
  EXPECT_EQ(TextOf(old), "hero");
  // Offering the outdated item to the cache must not make the next load return it.
  resources.CacheReourceItem(old);
  const Item fresh = Load("A/hero.txt");
  EXPECT_EQ(TextOf(fresh), "newer");

  // The old item has the same path as the fresh one. Releasing by path alone would take the fresh
  // item's reference, so both releases must leave its count at 1.
  resources.ReleaseResource(old);
  resources.ReleaseResource(old);
  EXPECT_EQ(resources.GetResourceItemFromPool("A/hero.txt"), fresh);
  EXPECT_EQ(References("hero.ab"), 1);
}

TEST_F(Resources, TerminateUnloadsEverythingAndAllowsAFreshStart) {
  Start();
  const auto pool = resources.GetClassObjectPool<int>(1);
  EXPECT_EQ(resources.GetClassObjectPool<int>(2), pool);
  const Item item = Load("A/hero.txt", Never);
  // An asset taken straight from a bundle, without an item, to show that termination unloads the
  // bundles' content as well.
  const auto asset = bundles.LoadFromFile("common.ab")->Bundle->LoadAsset("A/common.txt");
  resources.Terminate();
  // After Terminate this must not start the manager again; that takes a call of Initialize.
  resources.ReInitialize();
  EXPECT_FALSE(item->RawObj || asset);
  EXPECT_FALSE(resources.IsInitialize() || bundles.IsInitialize());

  resources.Initialize();
  EXPECT_TRUE(resources.IsInitialize());
  EXPECT_EQ(TextOf(Load("A/hero.txt")), "hero");
  EXPECT_NE(resources.GetClassObjectPool<int>(1), pool);
}

TEST_F(Resources, UnusedAssetsAreSweptAtMostEveryEightMinutes) {
  WriteFile(App("Resources/x.txt"), "x");
  // A resource that was unloaded gets a new instance id when it is loaded again, so a changed id
  // tells that a sweep took place. Nothing keeps the loaded file referenced in between.
  const auto sweeps_after = [&](double seconds) {
    const int before = platform::BuiltinResources::LoadFile("x.txt")->InstanceId();
    Step(1, seconds);
    resources.UnloadUnusedAssets();
    return platform::BuiltinResources::LoadFile("x.txt")->InstanceId() != before;
  };
  // The interval must be exceeded, not just reached. At 480 seconds nothing happens, at 481 the
  // sweep runs, and another 480 after that are again too few.
  EXPECT_FALSE(sweeps_after(480));
  EXPECT_TRUE(sweeps_after(1));
  EXPECT_FALSE(sweeps_after(480));
}

TEST_F(Resources, TheLeakReportListsWhatIsReferenced) {
  resources.CheckResourceInfomation();
  EXPECT_THAT(Infos(), IsEmpty());
  Start();
  // The shader variants are held by the manager from its start and would show up as a leak, so
  // they are released first to get the clean report.
  resources.ReleaseResource(content[2].assets[0].first);
  resources.CheckResourceInfomation();
  Load("A/hero.txt");
  resources.CheckResourceInfomation();
  EXPECT_THAT(Infos(), ElementsAre("未检查到存在资源泄漏",
                                   "检查到资源泄漏：\r\n存在没被回收的资源\r\n"
                                   "资源:A/hero.txt,被引用用次数: 1\n\n"));
}

TEST_F(Resources, PackagedFilesAreReadWithoutInitialize) {
  // The text begins with a UTF-8 byte order mark, which the text reader strips and the byte reader
  // keeps.
  WriteFile(App("Contents/a.txt"), "\xEF\xBB\xBFtext");
  EXPECT_EQ(ResourceManager::DownloadBundlesPath(), Data("Contents/Bundles"));
  EXPECT_EQ(resources.LoadTextWWWSync("a.txt"), "text");
  EXPECT_EQ(resources.LoadBytesWWWSync("a.txt"), "\xEF\xBB\xBFtext");
  EXPECT_EQ(resources.LoadTextWWWSync("b.txt"), std::nullopt);

  support::Lines heard;
  for (const char* name : {"/a.txt", "/b.txt"}) {
    // The callback is not run inside this call but during a later step. It adds text and error
    // together, of which the one that does not apply is empty.
    resources.LoadResourceWWW(ResourceManager::AppContentWWWPath() + name, [&](const auto& fetch) {
      heard.push_back(std::string(fetch.Text()) + fetch.Error());
    });
  }
  EXPECT_THAT(heard, IsEmpty());
  Step();
  EXPECT_THAT(heard, ElementsAre("text", HasSubstr("b.txt")));
  EXPECT_THAT(LinesWith(""), IsEmpty());
}

TEST_F(Resources, PresenceFollowsTheAppFileListAndTheDownloadFolder) {
  constexpr auto kBundle = EResourceFileType::Bundle;
  WriteFile(App("Contents/AppResourceConfig.json"), R"({"hero.ab": {"FileType": 1}})");
  Start();
  const std::vector<std::string> both{"hero.ab", "extra.ab"};
  EXPECT_EQ(resources.CheckResourceStatus("hero.ab", kBundle), EResourceFileStatus::AppResource);
  // A list counts as present only if all its files are; extra.ab is neither in the app's list nor
  // downloaded yet.
  EXPECT_FALSE(resources.IsFileExists(both, kBundle));

  WriteFile(Data("Contents/Bundles/extra.ab"), "");
  EXPECT_EQ(resources.CheckResourceStatus("extra.ab", kBundle),
            EResourceFileStatus::DownloadResource);
  EXPECT_FALSE(resources.IsFileExists("extra.ab", EResourceFileType::Unknown));
  EXPECT_TRUE(resources.IsFileExists(both, kBundle));
  platform::RemoveFile(Data("Contents/Bundles/extra.ab"));
  // A file once found is remembered, so removing it goes unnoticed until the manager has been
  // terminated and started again.
  EXPECT_TRUE(resources.IsFileExists(both, kBundle));
  resources.Terminate();
  resources.Initialize();
  EXPECT_FALSE(resources.IsFileExists(both, kBundle));

  WriteFile(App("Contents/AppResourceConfig.json"), "{");
  resources.Terminate();
  resources.Initialize();
  EXPECT_THAT(LinesWith("[ERROR]"), ElementsAre(HasSubstr("AppResourceConfig.json")));
  // With an unreadable app list, files are reported as present, even extra.ab, which is on neither
  // side.
  EXPECT_TRUE(resources.IsFileExists(both, kBundle));
}

// The fixed seed makes a failure repeatable. Paths, policies, priorities and actions are drawn at
// random, while `held` mirrors the references the test owns, so the manager's counts can be
// checked against it.
TEST_F(Resources, ARandomRunLeavesNoReferenceAndNoBundleBehind) {
  const auto open_files = [] {
    // On Linux this folder has one entry for each open descriptor. The iterator's own descriptor
    // is counted in both measurements and cancels out.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  // Brings in failures: torn.ab depends on a bundle that does not exist, and its prefab is not
  // valid JSON. "absent.txt" below is in no bundle at all.
  Start({{"torn.ab", {{"A/torn.txt", "torn"}, {"A/bad.prefab", "{"}}, {"absent.ab", "hero.ab"}}});
  const auto files_at_start = open_files();
  const std::string names[] = {"hero.txt", "sword.txt",  "common.txt",
                               "torn.txt", "bad.prefab", "absent.txt"};
  std::minstd_rand random(7);
  // One entry per reference, so an item loaded twice is here twice. The asset is kept beside it to
  // notice if the item's own asset is ever swapped or unloaded.
  std::vector<std::pair<Item, platform::Ref<platform::Object>>> held;
  std::vector<Item> seen;
  const auto hold = [&](const Item& item, const std::any&) {
    held.emplace_back(item, item->RawObj);
    seen.push_back(item);
  };
  const auto release_one = [&] {
    if (held.empty()) return;
    // Moves a random entry to the end, where it can be removed without shifting the others.
    std::swap(held[random() % held.size()], held.back());
    resources.ReleaseResource(held.back().first);
    held.pop_back();
  };
  // Releases from within the load callback, possibly the very item that is just being delivered.
  const auto hold_and_release = [&](const Item& item, const std::any&) {
    hold(item, {});
    release_one();
  };

  for (int turn = 0; turn < 5000; ++turn) {
    const std::string path = "A/" + names[random() % std::size(names)];
    const auto policy = static_cast<EUnloadResType>(random() % 4);
    const auto prior = static_cast<ELoadRequestPrior>(random() % 3);
    // Out of 100 turns, about 15 load at once, 5 read a config, 15 load asynchronously, 30
    // release, 34 let time pass and 1 reinitialises.
    if (const auto dice = random() % 100; dice < 15) {
      hold(Load(path, policy), {});
    } else if (dice < 20) {
      resources.LoadConfig(path);
    } else if (dice < 35) {
      // With no callback, nobody learns of the item, so such a load must not leave a reference
      // behind.
      const ResLoadCallback callbacks[] = {hold, hold_and_release, nullptr};
      resources.LoadResourceAsync(path, {}, prior, callbacks[dice % 3], {}, policy);
    } else if (dice < 65) {
      release_one();
    } else if (dice < 99) {
      Pass(20);
    } else {
      resources.ReInitialize();
    }
    // Whatever else happened in the turn, even a reinitialisation, an item still held must keep
    // its asset.
    for (const auto& [item, asset] : held) ASSERT_EQ(item->RawObj, asset) << turn;
  }

  // Lets pending asynchronous loads arrive first, because their callbacks may still add to `held`.
  Step(100);
  while (!held.empty()) release_one();
  // Must come after the releases, since the sweep passes over referenced items; the long wait then
  // puts the unreferenced ones past their expiry.
  Pass(1000);
  for (const Item& item : seen) ASSERT_EQ(item->ReferenceCount, 0);
  for (const std::string& name : names) EXPECT_FALSE(IsCached("A/" + name)) << name;
  for (const char* name : {"hero.ab", "common.ab", "torn.ab"}) EXPECT_EQ(References(name), 0);
  EXPECT_EQ(open_files(), files_at_start);
}

}  // namespace
