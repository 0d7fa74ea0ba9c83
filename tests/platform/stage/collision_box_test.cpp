/*
 * Moves a cube through trigger cubes and checks which entries and exits are reported. Each tile
 * carries a Watcher that turns its notices into lines such as "a+hero" and "a-hero". A test
 * changes the scene, then NextReports runs one frame and takes the lines gathered so far.
 */
#include "platform/stage/collision_box.h"

#include "tests/support/sandbox.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Watcher : public Component, public TriggerListener {
 public:
  void OnBoxEnter(const Ref<CollisionBox>& other) override { report(Name() + "+" + other->Name()); }
  void OnBoxLeave(const Ref<CollisionBox>& other) override {
    // The other box may be destroyed by the time its leaving is reported, and is then null.
    report(Name() + "-" + (other ? other->Name() : "null"));
  }

  std::function<void(const std::string&)> report;
};

class Triggers : public support::Sandbox {
 protected:
  /// A cube of edge 2.
  Ref<SceneObject> Tile(const std::string& name, float x) {
    // The size of 1 by 2 by 2 becomes a cube only through the scale, so ignoring the scale would
    // change the results below.
    const auto tile = Build(R"({"name": "tile", "scale": [2, 1, 1],
      "components": [{"type": "TriggerBox", "size": [1, 2, 2]}]})");
    tile->SetName(name);
    tile->Transform()->SetPosition({x, 0, 0});
    tile->AddComponent<Watcher>()->report = [this](const std::string& line) {
      trace_.push_back(line);
      // Runs after the line is stored, because a hook may destroy the reporting object.
      if (hook) hook();
    };
    return tile;
  }

  support::Lines NextReports() {
    Step();
    return std::exchange(trace_, {});
  }

  /// A cube of edge 1 around a point above its object.
  Ref<SceneObject> hero = Build(R"({"name": "hero", "position": [0, -5, 0],
    "components": [{"type": "CollisionBox", "center": [0, 5, 0]}]})");
  std::function<void()> hook;

 private:
  support::Lines trace_;
};

TEST_F(Triggers, OverlapFollowsPlaceTurnAndScale) {
  const auto tile = Tile("a", 0);
  // Unturned boxes meet at 1 + 0.5 = 1.5, and mere touching is no overlap. Turned by 45 degrees,
  // the tile reaches 1.41 along x, so 1.8 still overlaps. Along the diagonal it reaches only 1,
  // and with the hero's corner at 0.71 that falls short of the distance of 1.98.
  const struct {
    Vector3 position;
    Vector3 angles;
    bool inside;
  } cases[] = {{{1.5, 0, 0}, {}, false},           {{1.4, 0, 0}, {}, true},
               {{0, 1.6, 0}, {}, false},           {{1.4, 0, 1.4}, {}, true},
               {{1.4, 0, 1.4}, {0, 45, 0}, false}, {{1.8, 0, 0}, {0, 45, 0}, true}};
  for (const auto& [position, angles, inside] : cases) {
    tile->Transform()->SetPosition(position);
    tile->Transform()->SetLocalAngles(angles);
    EXPECT_THAT(NextReports(), testing::SizeIs(inside)) << position.x << " " << angles.y;
    // Moves the tile away and discards the report, so each case starts apart.
    tile->Transform()->SetPosition({99, 0, 0});
    NextReports();
  }
}

TEST_F(Triggers, ReportEachChangeOnceWithLeavingFirst) {
  const auto a = Tile("a", 1.9f);
  const auto b = Tile("b", 0);
  EXPECT_THAT(NextReports(), ElementsAre("b+hero"));
  EXPECT_THAT(NextReports(), IsEmpty());
  hero->Transform()->SetPosition({2, -5, 0});
  // Tile a was made first, yet b's leaving comes before a's entering.
  EXPECT_THAT(NextReports(), ElementsAre("b-hero", "a+hero"));

  // Switching off either side counts as leaving, and switching it on again as entering.
  for (const auto& switched : {hero, a}) {
    switched->SetActive(false);
    EXPECT_THAT(NextReports(), ElementsAre("a-hero"));
    switched->SetActive(true);
    EXPECT_THAT(NextReports(), ElementsAre("a+hero"));
  }
  hero->DestroyNow();
  EXPECT_THAT(NextReports(), ElementsAre("a-null"));
}

TEST_F(Triggers, AListenerMayDestroyEitherSide) {
  const auto a = Tile("a", 0);
  Tile("b", 0);
  // Both tiles overlap the hero, but the first report destroys the hero, so b must have nothing to
  // report.
  hook = [&] {
    a->DestroyNow();
    hero->DestroyNow();
  };
  EXPECT_THAT(NextReports(), ElementsAre("a+hero"));
  hook = nullptr;
  Step();
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace platform
