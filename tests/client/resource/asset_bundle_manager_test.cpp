/*
 * Checks how the bundle manager picks a configuration, finds bundles for an asset path and counts
 * the references on them. Tests place files in the application folder (App) or the download folder
 * (Data), initialize, and then query or load. Downloaded files take precedence. The reference
 * counts show what each loaded item holds and gives back.
 */
#include "platform/base/files.h"
#include "sample/packer/bundle_config_writer.h"
#include "tests/client/resource/resource_fixture.h"

namespace {

using support::WriteFile;
using testing::ElementsAre;
using testing::IsEmpty;

using BundleManager = ResourceFixture;

TEST_F(BundleManager, TheFirstEntryOfAPathOrABundleWins) {
  support::WriteBundles(App("Contents"), {content[0], content[1], {"alt.ab", {{"x", "x"}}}});
  WriteFile(App("Contents/AssetBundleConfig.bytes"),
            sample::SerializeBundleConfig(
                {1,
                 {{"A/z", "hero.ab", "first", "digest", {"common.ab"}},
                  {"B/b", "hero.ab", "second"},
                  {"A/a", "common.ab"},
                  {"A/z", "alt.ab", "", "", {"common.ab", "fx.ab", "hero.ab"}}}}));
  bundles.Initialize();
  // Queries merge every entry of the path: hero and common from the first, then alt and fx from
  // the second, whose common and hero are already listed. Loading further down uses the first
  // entry alone, so alt.ab keeps zero references.
  EXPECT_THAT(bundles.GetRequireAssetbundles("A/z"),
              ElementsAre("hero.ab", "common.ab", "alt.ab", "fx.ab"));
  EXPECT_THAT(bundles.GetRequireAssetbundles("A/"), IsEmpty());
  EXPECT_THAT(bundles.GetAssetsInDirectory("A/"), ElementsAre("A/z", "A/a"));
  EXPECT_EQ(bundles.GetAssetsInDirectory("A/").size(), 2);
  // Callers keep the answer: later questions, which grow the table, must not move it.
  const auto* listing = &bundles.GetAssetsInDirectory("A/");
  for (int folder = 0; folder < 200; ++folder) bundles.GetAssetsInDirectory(std::to_string(folder));
  EXPECT_EQ(&bundles.GetAssetsInDirectory("A/"), listing);
  // While loading from bundles is off, the answer does not depend on the folder: both calls return
  // the same list. Once it is on, the bundle manager's own list is passed through by reference.
  EXPECT_EQ(&resources.GetAssetsInDirectory("A/"), &resources.GetAssetsInDirectory("B/"));
  ResourceItem::LoadFromAssetBundle = true;
  EXPECT_EQ(&resources.GetAssetsInDirectory("A/"), listing);
  EXPECT_THAT(*listing, ElementsAre("A/z", "A/a"));
  EXPECT_EQ(bundles.GetBundleHash("hero.ab"), "first");
  EXPECT_EQ(bundles.GetBundleMD5("hero.ab"), "digest");
  // fx.ab is known only as a dependency and has no entry to take a hash from.
  EXPECT_EQ(bundles.GetBundleHash("fx.ab"), "");

  EXPECT_EQ(bundles.LoadAssetBundle("A/z")->strBundleName, "hero.ab");
  EXPECT_EQ(References("common.ab"), 1);
  EXPECT_EQ(References("alt.ab"), 0);
  EXPECT_FALSE(bundles.LoadAssetBundle("C/c"));
  EXPECT_THAT(Infos(), ElementsAre("[DEFAULT]:资源不在Bundle中:C/c"));
}

TEST_F(BundleManager, TheConfigComesFromTheFirstSourceThatHasOne) {
  // With no configuration anywhere, this call before the first Initialize reports nothing, whereas
  // Initialize logs an error.
  bundles.ReInitialize();
  EXPECT_THAT(Errors(), IsEmpty());
  bundles.Initialize();
  EXPECT_FALSE(bundles.IsInitialize());
  EXPECT_THAT(Errors(), ElementsAre("Bundle配置不存在"));

  const std::string downloaded = Data("Contents/AssetBundleConfig.bytes");
  // Ordered from lowest to highest precedence. Earlier files stay in place, and each config lists
  // its own path as the asset, so the listing tells which file was read.
  for (const std::string& source : {App("Resources/Config/AssetBundleConfig.bytes"),
                                    App("Contents/AssetBundleConfig.bytes"), downloaded}) {
    WriteFile(source, support::MakeBundleConfig({{"b", {{source, ""}}}}));
    bundles.ReInitialize();
    EXPECT_TRUE(bundles.IsInitialize());
    EXPECT_THAT(bundles.GetAssetsInDirectory(""), ElementsAre(source));
  }

  ClearConsole();
  WriteFile(downloaded, "junk");
  // An unreadable download does not fall back to the two application configs that still exist; the
  // old listing is dropped as well.
  bundles.ReInitialize();
  EXPECT_FALSE(bundles.IsInitialize());
  EXPECT_THAT(bundles.GetAssetsInDirectory(""), IsEmpty());
  EXPECT_THAT(Errors(), ElementsAre("下载目录的Bundle配置解析异常", "Bundle配置不存在"));
}

TEST_F(BundleManager, ADownloadedBundleGoesFirstWhenItLoads) {
  Start();
  support::WriteBundles(Data("Contents"), {{"hero.ab", {{"A/hero.txt", "newer"}}}});
  // This copy exists but cannot be loaded, so the application's copy has to serve.
  WriteFile(Data("Contents/Bundles/common.ab"), "junk");
  EXPECT_EQ(TextOf(Load("A/hero.txt")), "newer");
  EXPECT_EQ(TextOf(Load("A/common.txt")), "common");
}

TEST_F(BundleManager, AnItemGivesBackOnlyWhatItTookAndOnlyOnce) {
  const support::TestBundle late{"late.ab", {{"A/late.txt", "late"}}, {"common.ab"}};
  content[0].dependencies = {"late.ab", "common.ab"};
  // The config names late.ab, but its file is not written yet, so the first two loads happen
  // without it.
  support::WriteBundleConfig(Data("Contents"), {content[0], content[1], late});
  Start();
  const Item hero = Load("A/hero.txt");
  const Item without_bundle = Load("A/late.txt");
  EXPECT_EQ(TextOf(hero), "hero");
  EXPECT_EQ(LinesWith("[ERROR]:依赖的Bundle不存在: late.ab").size(), 2);
  EXPECT_EQ(References("common.ab"), 1);

  support::WriteBundles(Data("Contents"), {late});
  const Item sword = Load("A/sword.txt");
  // hero took hero.ab and common.ab but never late.ab, and the item without a bundle took nothing.
  // Releasing hero twice must count once. What remains is one reference on each bundle, all held
  // by sword.
  for (const Item& item : {hero, hero, without_bundle}) resources.ReleaseResource(item);
  for (const char* name : {"hero.ab", "late.ab", "common.ab"}) EXPECT_EQ(References(name), 1);

  resources.ReleaseResource(sword);
  EXPECT_FALSE(sword->BundleItem->Bundle);
}

TEST_F(BundleManager, NamesThatLeaveTheirFolderAreMissing) {
  Start();
  // The files exist where the names lead, so a refusal is due to the name and not to an absent
  // file.
  WriteFile(App("Contents/outside.ab"), content[0].File());
  WriteFile(Data("Contents/outside.ab"), content[0].File());
  WriteFile(App("secret.txt"), "secret");
  // Without this folder, a path that climbs out of it with ".." would fail to open for that reason
  // alone.
  platform::CreateFolders(ResourceManager::DownloadBundlesPath());
  for (const std::string& name : {std::string("../outside.ab"), App("Contents/outside.ab")}) {
    EXPECT_FALSE(bundles.LoadFromFile(name));
    EXPECT_FALSE(resources.IsFileExists(name, QVLib::EResourceFileType::Bundle));
  }
  EXPECT_FALSE(resources.LoadTextWWWSync("../secret.txt"));
}

}  // namespace
