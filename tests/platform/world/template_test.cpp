#include "platform/world/template.h"

#include "platform/world/clock.h"
#include "platform/world/scenes.h"
#include "tests/platform/world/probe.h"

namespace platform {
namespace {

using Templates = support::Sandbox;
using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(Templates, EachCloneRefersToItsOwnObjectsBeforeOnCreate) {
  const auto asset = MakeObject<Object>();
  const auto source = Template::Parse(R"({"name": "root", "layer": 5, "components": [
      {"type": "Probe", "other": {"object": "a/b"}, "objects": [{"object": ""}, {"object": "a"}],
       "asset": {"asset": "x"}}],
    "children": [{"name": "a", "active": false, "children": [
      {"name": "b", "position": [1, 2, 3], "components": [{"type": "Probe", "number": 7}]}]}]})",
                                      [&](const std::string&) { return asset; });
  for (const auto& root : {source->Clone(), source->Clone()}) {
    const auto probe = root->GetComponent<Probe>();
    EXPECT_EQ(probe->number_of_other_at_creation, 7);
    EXPECT_EQ(probe->other->Owner()->Transform(), root->Transform()->Find("a/b"));
    EXPECT_EQ(probe->other->Owner()->Transform()->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(probe->objects.at(0), root);
    EXPECT_EQ(probe->asset, asset);
    EXPECT_EQ(root->Layer(), 5);
  }
  EXPECT_THAT(Probe::trace,
              ElementsAre("root.create", "root.enable", "root.create", "root.enable"));
}

TEST_F(Templates, WhatCannotBeMadeIsOneLineEachAndTheRestStands) {
  const auto root = Build(R"({"name": "root", "components": [{"type": "Nope"},
    {"type": "Probe", "typo": 1, "other": {"object": "gone"}, "asset": {"asset": "lost.png"},
     "enabled": "yes", "number": 3}]})");
  EXPECT_EQ(root->GetComponent<Probe>()->number, 3);
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("Nope"), HasSubstr("typo"), HasSubstr("gone"),
                                    HasSubstr("lost.png"), HasSubstr("enabled")));
}

TEST_F(Templates, ASceneWaitsForItsActivationAndSparesKeptObjects) {
  support::WriteFile(App("Scenes/next.json"), R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "other": {"object": "B"}}]},
    {"name": "B", "components": [{"type": "Probe"}]}]})");
  const auto old = SceneObject::Create("old");
  const auto kept = SceneObject::Create("kept");
  kept->KeepAcrossScenes();

  const auto load = Scenes::LoadAsync("next");
  load->SetAllowActivation(false);
  Step(5);
  EXPECT_EQ(load->Progress(), 0.9f);
  EXPECT_TRUE(old);

  load->SetAllowActivation(true);
  Step();
  EXPECT_TRUE(load->IsDone() && kept && !old);
  EXPECT_EQ(SceneObject::FindComponent<Probe>()->other->Name(), "B");
  EXPECT_EQ(Clock::SceneTime(), 0);

  const auto broken = Scenes::LoadAsync("absent");
  Step(3);
  EXPECT_TRUE(Scenes::HasFailedLoad() && !broken->IsDone() && SceneObject::Find("A"));
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("absent")));
}

}  // namespace
}  // namespace platform
