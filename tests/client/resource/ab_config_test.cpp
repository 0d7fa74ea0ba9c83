/*
 * Checks the reading of bundle configurations from stored fixtures and from the sample writer,
 * then the repeatable output of ABRandomMaker. Deserialize has three outcomes: a config, nullopt
 * for a well-formed stream with another root, and NrbfError for damage or excess.
 */
#include "client/resource/ab_config.h"

#include <gmock/gmock.h>

#include "client/resource/ab_random_maker.h"
#include "platform/base/files.h"
#include "platform/content/nrbf.h"
#include "sample/packer/bundle_config_writer.h"
#include "tests/support/files.h"

namespace {

platform::Bytes Fixture(const std::string& name) {
  return platform::ReadFile(support::SourcePath("tests/fixtures/bundle_config/" + name + ".bytes"));
}

TEST(BundleConfig, StreamsOfAnotherWriterAreRead) {
  const std::string folder = "Assets/Contents/";
  const std::string md5 = "0CC175B9C0F1B6A831C399E269772661";
  const std::vector<std::string> shared{"shaders.ab", "textures.ab"};
  // The entries cover a repeated path, a non-ASCII name, omitted fields and a dependency list used
  // twice. The path of 220 characters exceeds 127, so its length prefix takes two bytes.
  const ABConfig small{
      3,
      {{folder + "Prefab/Hero.prefab", "hero.ab", "9f2c01", md5, shared},
       {folder + "Textures/英雄.png", "textures.ab"},
       {folder + "Prefab/Hero.prefab", "hero_alt.ab", "", "", {"textures.ab", "effects.ab"}},
       {folder + std::string(200, 'x') + ".txt", "hero.ab", "ffffff", "", shared},
       {folder + "Shaders/Unlit.shader", "shaders.ab", "77aa10"}}};
  EXPECT_EQ(ABConfig::Deserialize(Fixture("small")), small);
  EXPECT_EQ(ABConfig::Deserialize(sample::SerializeBundleConfig(small)), small);
  EXPECT_EQ(ABConfig::Deserialize(Fixture("empty")), ABConfig{3});
  EXPECT_EQ(ABConfig::Deserialize(Fixture("other-root")), std::nullopt);

  const auto many = ABConfig::Deserialize(Fixture("many")).value().ABConfigList;
  ASSERT_EQ(many.size(), 600);
  EXPECT_EQ(many[599].strAssetPath, folder + "Generated/599.txt");
  EXPECT_EQ(many[599].BundleHash, "h59");
  EXPECT_THAT(many[599].BundleDepList, testing::ElementsAre("common.ab"));
}

TEST(BundleConfig, DamageAtAnyByteIsAParseFailureAtWorst) {
  const platform::Bytes whole = Fixture("small");
  for (size_t i = 0; i < whole.size(); ++i) {
    EXPECT_THROW(ABConfig::Deserialize(whole.substr(0, i)), platform::NrbfError) << i;
    // A changed byte may still give a readable stream, so success is accepted too; an exception of
    // another type fails the test.
    for (const char byte : {'\x00', '\x01', '\x0E', '\x7F', '\xFF'}) {
      try {
        ABConfig::Deserialize(platform::Bytes(whole).replace(i, 1, 1, byte));
      } catch (const platform::NrbfError&) {
      }
    }
  }
}

TEST(BundleConfig, OneTextCannotBeMultipliedWithoutBound) {
  // NRBF can refer back to a string it already holds, so a small stream could expand to these
  // 2,000 × 10,000 = 20,000,000 characters.
  const ABConfig config{1, {{"a", "b", "", "", std::vector(2000, std::string(10'000, 'x'))}}};
  EXPECT_THROW(ABConfig::Deserialize(sample::SerializeBundleConfig(config)), platform::NrbfError);
}

TEST(BundleKey, DependsOnTheVersionAloneAndNeverChanges) {
  EXPECT_EQ(QVLib::ABRandomMaker(1).GenDecryptKey(), "8863086285d071d8");
  QVLib::ABRandomMaker maker;
  maker.InitState(2);
  EXPECT_EQ(maker.FastRand(5, 5), 5);
  EXPECT_EQ(maker.GenDecryptKey(), "10fdd2fb4a40bb1a");
  // The upper bound is exclusive: 2 is never returned.
  for (int i = 0; i < 100; ++i) EXPECT_THAT(maker.FastRand(-1, 2), testing::AnyOf(-1, 0, 1));
  // The width of this range, 4,294,967,295, does not fit a signed 32-bit integer.
  EXPECT_LT(maker.FastRand(INT32_MIN, INT32_MAX), 0);
}

}  // namespace
