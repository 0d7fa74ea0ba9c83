/*
 * Checks two jobs of the shader manager: warming up the variant collection when resources start,
 * and switching an object's materials between plain and outlined shaders. The effects are read
 * back from the platform objects, from the collection's own flag and from the shader text of the
 * renderers' materials.
 */
#include "client/resource/shader_manager.h"

#include "platform/stage/skinned_mesh_renderer.h"
#include "platform/world/template.h"
#include "tests/client/resource/resource_fixture.h"

namespace {

using testing::ElementsAre;

class Shaders : public ResourceFixture {
 protected:
  bool IsWarmedUp() {
    // Needs the collection to be in the cache, which it is after initialisation, whether it came
    // from a bundle or from the built-in resources.
    const Item item = resources.GetResourceItemFromPool(variants.first);
    return item->RawObj.As<platform::ShaderVariantCollection>()->IsWarmedUp();
  }

  static support::Lines ShadersOf(const platform::Ref<platform::SceneObject>& object) {
    support::Lines shaders;
    for (const auto& renderer :
         object->ComponentsInTree<platform::SkinnedMeshRenderer>(platform::Inactive::Include)) {
      for (const auto& material : renderer->Materials()) {
        shaders.push_back(material->Shader() ? material->Shader()->Data() : "none");
      }
    }
    return shaders;
  }

  const std::pair<std::string, platform::Bytes> variants = content[2].assets[0];
  ShaderManager& shaders = ShaderManager::Instance();
};

TEST_F(Shaders, OnlyACollectionFromABundleIsWarmedUp) {
  support::WriteFile(App("Resources/ShaderVariants.shadervariants"), variants.second);
  resources.Initialize();
  EXPECT_FALSE(IsWarmedUp());

  // The same collection now comes from a bundle, and reinitialising is enough to have it warmed
  // up.
  support::WriteContent(Data("Contents"), content);
  resources.ReInitialize();
  EXPECT_TRUE(IsWarmedUp());
  EXPECT_EQ(LinesWith("Shader WarmUp").size(), 1);
}

TEST_F(Shaders, OutlinesSwitchOneObjectsMaterialsAndAreCounted) {
  const std::string stem = "Assets/Brimlow/UNLIT/Shaders/Shader Library/BrimlowUNLIT Color Diffuse";
  const std::string mesh =
      R"("components": [{"type": "SkinnedMeshRenderer", "materials": [{"asset": "skin.mat"}]}])";
  Start({{"looks.ab",
          {{stem + " Outline .shader", "outline"},
           {stem + " .shader", "plain"},
           {"skin.mat", R"({"type": "Material"})"},
           {"hero.prefab", R"({"name": "hero", )" + mesh +
                               R"(, "children": [{"name": "hat", "active": false, )" + mesh +
                               "}]}"}}}});
  const auto source = resources.Load<platform::Template>("hero.prefab", EUnloadResType::Never, 0);
  const auto hero = source->Clone();
  shaders.ShowOutline(hero);
  EXPECT_THAT(ShadersOf(hero), ElementsAre("outline", "outline"));
  // A new clone still has the original material, so the switch touched the shown object's own
  // materials and not the shared asset.
  EXPECT_THAT(ShadersOf(source->Clone()), ElementsAre("none", "none"));

  // One show and 50 hides on two materials make 102 switches, still without a warning. The two
  // hides further down bring exactly one warning, not one per call.
  for (int i = 0; i < 50; ++i) shaders.HideOutline(hero);
  EXPECT_THAT(ShadersOf(hero), ElementsAre("plain", "plain"));
  EXPECT_THAT(Infos(), ElementsAre());
  for (int i = 0; i < 2; ++i) shaders.HideOutline(hero);
  EXPECT_THAT(Infos(), ElementsAre("[WARNING]:材质球实例化数量超标，执行内存清除"));
}

}  // namespace
