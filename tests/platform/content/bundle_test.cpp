/*
 * Checks the life of loaded assets: which ones go with their bundle, which are swept when unused,
 * and what a damaged bundle leaves behind. The fixture writes small zip archives into the sandbox
 * and loads them as bundles.
 */
#include "platform/content/bundle.h"

#include "platform/content/builtin_resources.h"
#include "tests/platform/world/probe.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Bundles : public support::Sandbox {
 protected:
  Ref<Bundle> Open(const std::string& name, const support::ZipEntries& entries) {
    support::WriteFile(Data(name), support::MakeZip(entries));
    return Bundle::LoadFromFile(Data(name));
  }

  // Gives the text of an object with one Probe, whose asset field refers to the path. The path is
  // not escaped, so it must hold no quotes.
  static std::string Referring(const std::string& path) {
    return R"({"name": "o", "components": [{"type": "Probe", "asset": {"asset": ")" + path +
           "\"}}]}";
  }
};

TEST_F(Bundles, AssetsOutliveTheirBundleUnlessUnloadedWithIt) {
  const auto pictures = Open("pictures", {{"A/p.png", "picture"}});
  const auto objects = Open("objects", {{"A/o.prefab", Referring("A/p.png")}, {"A/t.txt", "text"}});
  const auto text = objects->LoadAsset("A/t.txt");
  EXPECT_EQ(objects->LoadAsset("A/t.txt", AssetType::Of<TextAsset>()), text);
  EXPECT_FALSE(objects->LoadAsset("A/t.txt", AssetType::Of<Sprite>()));
  // The picture belongs to the other bundle, so this one does not offer it even though its prefab
  // refers to it.
  EXPECT_FALSE(objects->LoadAsset("A/p.png"));

  const auto source = objects->LoadAsset("A/o.prefab").As<Template>();
  // Unloading with false spares the assets already loaded, so the clone made afterwards still
  // finds its picture. Unloading with true, below, takes them along, and the references held here
  // turn empty.
  pictures->Unload(false);
  Step();
  EXPECT_EQ(source->Clone()->GetComponent<Probe>()->asset.As<Sprite>()->Data(), "picture");

  objects->Unload(true);
  EXPECT_FALSE(objects || text || source);
}

TEST_F(Bundles, DamageIsALineAndNoAsset) {
  support::WriteFile(Data("junk"), "no archive");
  EXPECT_FALSE(Bundle::LoadFromFile(Data("junk")) || Bundle::LoadFromFile(Data("absent")));

  // The second prefab refers to itself. It still loads, at the cost of an error line.
  const auto bundle = Open("b", {{"cut.prefab", "{"}, {"loop.prefab", Referring("loop.prefab")}});
  EXPECT_FALSE(bundle->LoadAsset("cut.prefab"));
  EXPECT_TRUE(bundle->LoadAsset("loop.prefab"));
  // The match is exact and in order, so any further error line would fail the test.
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("cut.prefab"), HasSubstr("loop.prefab")));
}

TEST_F(Bundles, BuiltinResourcesAreFoundByNameAndTypeAndSweptWhenUnused) {
  support::WriteFile(App("Resources/Config/x.png"), "picture");
  // The leading bytes are a UTF-8 byte order mark, which must not show up in the text.
  support::WriteFile(App("Resources/Config/x.txt"), "\xEF\xBB\xBFtext");
  support::WriteFile(App("secret.txt"), "outside");
  EXPECT_FALSE(BuiltinResources::Load("../secret", {}));

  const auto held = BuiltinResources::Load("Config/x", AssetType::Of<TextAsset>());
  EXPECT_EQ(held.As<TextAsset>()->Text(), "text");
  // Only the number is kept, so nothing holds the sprite and the sweep may take it. Loading it
  // again then gives a new id, while the held text stays the same object.
  const int unheld = BuiltinResources::Load("Config/x", AssetType::Of<Sprite>())->InstanceId();
  UnloadUnusedAssets();
  EXPECT_EQ(BuiltinResources::LoadFile("Config/x.txt"), held);
  EXPECT_NE(BuiltinResources::LoadFile("Config/x.png")->InstanceId(), unheld);
}

}  // namespace
}  // namespace platform
