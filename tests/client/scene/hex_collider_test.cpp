/*
 * Walks a box through two neighbouring hex tiles and observes where the glow effect appears.
 * Entering a tile makes it the current one and puts the effect on it, leaving takes the effect
 * away, and the current tile is shared by all tiles through static state. The effect object comes
 * from a pool, so a hidden one may remain in the scene.
 */
#include "client/scene/hex_collider.h"

#include "client/resource/object_manager.h"
#include "tests/support/content.h"
#include "tests/support/sandbox.h"

namespace {

using platform::Ref;
using platform::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;

class HexTiles : public support::Sandbox {
 protected:
  HexTiles() {
    support::WriteContent(App("Contents"), {{"fx.ab", {{"Glow.prefab", R"({"name": "Glow"})"}}}});
    ResourceManager::Instance().Initialize();
    ZR::ObjectManager::Instance().Initialize();
  }

  /// Two units wide, and set off by the layer 31.
  static Ref<HexCollider> Tile(int x) {
    // The mask -2147483648 has just bit 31 set. Tiles at 10 and 12 reach from 9 to 11 and from 11
    // to 13, so a walker at 11 touches both.
    return Build(R"({"name": "Tile", "position": [)" + std::to_string(x) +
                 R"(, 0, 0], "components": [
      {"type": "TriggerBox", "size": [2, 1, 1]},
      {"type": "HexCollider", "IsActive": true, "TriggerLayer": -2147483648,
       "EffectAssetPath": "Glow.prefab"}]})")
        ->GetComponent<HexCollider>();
  }

  /// Moves the walker there, and answers where effects are shown.
  std::vector<float> WalkTo(float x) {
    walker->Transform()->SetPosition({x, 0, 0});
    Step();
    std::vector<float> shown;
    for (const auto& root : SceneObject::Roots()) {
      // An effect given back to the pool may still be a root object, so inactive ones are passed
      // over.
      if (root->Name() == "Glow" && root->IsActive())
        shown.push_back(root->Transform()->Position().x);
    }
    return shown;
  }

  // Members are built before the constructor's body runs, so the tiles exist before the bundle is
  // written and the managers are started. A tile must therefore not need its effect until it is
  // entered.
  const Ref<HexCollider> a = Tile(10), b = Tile(12);
  const Ref<SceneObject> walker =
      Build(R"({"name": "Walker", "layer": 31, "components": [{"type": "CollisionBox"}]})");
};

TEST_F(HexTiles, ThePooledEffectFollowsTheCollider) {
  EXPECT_THAT(WalkTo(10), ElementsAre(10));
  const auto first_effect = SceneObject::Find("Glow");
  EXPECT_THAT(WalkTo(11), ElementsAre(12)) << "in both tiles, the later one has it";
  EXPECT_TRUE(!a->IsEnter() && HexCollider::CurrentActive() == b);
  EXPECT_THAT(WalkTo(12), ElementsAre(12));
  EXPECT_THAT(WalkTo(20), IsEmpty());
  EXPECT_THAT(WalkTo(12), ElementsAre(12));
  // After being moved, hidden and shown again it is still the same object, taken from the pool
  // rather than loaded anew.
  EXPECT_EQ(SceneObject::Find("Glow"), first_effect);
}

TEST_F(HexTiles, OnlyAnActiveTileAndAChosenLayerCount) {
  walker->SetLayer(30);
  EXPECT_THAT(WalkTo(10), IsEmpty());
  walker->SetLayer(31);
  EXPECT_THAT(WalkTo(12), ElementsAre(12));

  // Clears the current tile even though the walker stands in the other one. At 11 the walker then
  // touches both tiles, but the inactive one no longer takes the effect.
  a->ExitActiveMode();
  EXPECT_FALSE(HexCollider::CurrentActive());
  EXPECT_THAT(WalkTo(11), ElementsAre(12));

  // While this flag is set, leaving a tile still removes its effect, but entering one shows none.
  HexCollider::SetHasEnterCollider(true);
  EXPECT_THAT(WalkTo(20), IsEmpty());
  EXPECT_THAT(WalkTo(12), IsEmpty());

  HexCollider::SetHasEnterCollider(false);
  a->EnterActiveMode();
  a->SetEffectAssetPath("Absent.prefab");
  EXPECT_THAT(WalkTo(10), IsEmpty());
  // A missing effect does not stop the tile from being entered and becoming the current one.
  EXPECT_TRUE(a->IsEnter() && HexCollider::CurrentActive() == a);
}

}  // namespace
