#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/base/files.h"
#include "tests/support/sample_run.h"

namespace {

using namespace testing;
using support::BuildPath;
using support::Process;
using support::SampleRun;
using Words = SampleRun::Words;

// The sample with a third version, 1.2.0, that brings back the sky of 1.0.0: packed from the
// sample's assets by the project's own packer, as someone who ships their own content would.
class NewVersion : public Test {
 protected:
  static void SetUpTestSuite() {
    shop_ = std::make_unique<support::TempFolder>();
    const std::string assets = *shop_ / "assets";
    std::filesystem::copy(BuildPath("sample/assets"), assets,
                          std::filesystem::copy_options::recursive);
    const std::string sky = "/Assets/Contents/UI/Game/sky.png";
    support::WriteFile(assets + "/1.2.0" + sky, platform::ReadFile(assets + "/1.0.0" + sky));
    std::string recipe = platform::ReadFile(assets + "/recipe.json");
    recipe.replace(recipe.find(R"("1.1.0"])"), 8, R"("1.1.0", "1.2.0"])");
    support::WriteFile(assets + "/recipe.json", recipe);

    Process packer({BuildPath("bin/foyer-pack"), assets, shop_->Path()});
    ASSERT_EQ(packer.Wait(), 0) << packer.ErrorOutput();
  }

  static void TearDownTestSuite() { shop_.reset(); }

  // Plays one start to the game and answers the packages that it asked for.
  static Words PlayToTheGame(const SampleRun& run) {
    const auto player = run.Play();
    EXPECT_EQ(player->Wait(), 0) << player->Output() << player->ErrorOutput();
    EXPECT_EQ(run.End(), SampleRun::kGameReady);
    Words packages = run.Requests();
    std::erase_if(packages,
                  [](const std::string& path) { return !path.starts_with("PackageFiles/"); });
    return packages;
  }

  static std::unique_ptr<support::TempFolder> shop_;
};

std::unique_ptr<support::TempFolder> NewVersion::shop_;

TEST_F(NewVersion, IsOfferedAsTheNewestOfTheMirrorByPackageAndBySingleFiles) {
  const std::pair<std::string, Words> cases[] = {
      {"package", {"PackageFiles/1.0.0_1.2.0.zip"}},
      {"files", {}},
  };
  for (const auto& [scenario, packages] : cases) {
    SampleRun run(shop_->Path());
    run.Serve(scenario);
    EXPECT_THAT(PlayToTheGame(run), ElementsAreArray(packages)) << scenario;
    EXPECT_THAT(run.DifferencesFrom("1.2.0"), IsEmpty()) << scenario;
  }
}

TEST_F(NewVersion, WaitsWhileTheServerNamesAnOlderOne) {
  SampleRun run(shop_->Path());
  run.Serve("package", 0, {"--version", "1.1.0"});
  EXPECT_THAT(PlayToTheGame(run), ElementsAre("PackageFiles/1.0.0_1.1.0.zip"));
  EXPECT_THAT(run.DifferencesFrom("1.1.0"), IsEmpty());

  run.Serve("package");
  EXPECT_THAT(PlayToTheGame(run), ElementsAre("PackageFiles/1.1.0_1.2.0.zip"));
  EXPECT_THAT(run.DifferencesFrom("1.2.0"), IsEmpty());
}

// An empty manifest on the mirror makes a phone save the version without its files. Once the
// manifest is mended, a higher version repairs that phone by single files only: a package from the
// stranded version holds only what changed since, and leaves the phone mixed.
TEST_F(NewVersion, RepairsAPhoneThatSavedAVersionWithoutItsFilesOnlyBySingleFiles) {
  const support::TempFolder copy;
  std::filesystem::copy(shop_->Path(), copy.Path(), std::filesystem::copy_options::recursive);
  const std::string manifest = copy / "mirror/1.1.0/UpdaterManifest.json";
  const std::string mended = platform::ReadFile(manifest);
  for (const auto& [scenario, repaired] : {std::pair{"files", true}, {"package", false}}) {
    support::WriteFile(manifest, "");
    SampleRun run(copy.Path());
    run.Serve("files", 0, {"--version", "1.1.0"});
    PlayToTheGame(run);
    EXPECT_THAT(platform::ReadFile(run.DownloadFolder() + "/ResSetting.json"),
                HasSubstr(R"("1.1.0")"));
    support::WriteFile(manifest, mended);
    EXPECT_THAT(run.DifferencesFrom("1.1.0"), Contains("Bundles/code.bundle differs"));

    run.Serve(scenario);
    PlayToTheGame(run);
    EXPECT_EQ(run.DifferencesFrom("1.2.0").empty(), repaired) << scenario;
  }
}

}  // namespace
