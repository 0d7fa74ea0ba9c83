/*
 * Drives the hero detail window by clicks and simulated time. A click on a side button changes
 * which of three models is active; that model runs in from far away, strikes its pose on arrival,
 * and only then does the info panel slide to its place. The tests read the outcome from the scene:
 * active flags, positions and the animation that is playing.
 */
#include "client/scene/run2_show.h"
#include "tests/support/gestures.h"
#include "tests/support/sandbox.h"

namespace {

using platform::Ref;
using platform::SceneObject;
using platform::Vector3;
using testing::ElementsAre;

class HeroDetailDemo : public support::Sandbox {
 protected:
  HeroDetailDemo() {
    // The models start inactive, and the window has to switch one on. "run" loops, while "pose"
    // lasts 9 seconds and so is still playing whenever a test looks for it.
    const std::string model = R"(, "active": false, "components": [{"type": "Run2Show"},
      {"type": "AnimationTracks", "animations": {"run": {"duration": 1}, "pose": {"duration": 9}},
       "triggers": {"TRun": {"animation": "run", "loop": true}, "TShow": {"animation": "pose"}}}]})";
    window = Build(
        R"({"name": "HeroDetailWindow", "components": [{"type": "Canvas"}, {"type": "Raycaster"},
      {"type": "UIHeroDetailDemo", "_leftBtn": {"object": "left"}, "_rightBtn": {"object": "right"},
       "_heroBase": {"object": ""}, "_heroInfo": {"object": "info"},
       "_models": [{"object": "a"}, {"object": "b"}, {"object": "c"}]}], "children": [
      {"name": "left", "components": [{"type": "Rectangle", "position": [-99, 0], "size": [50, 50]}, {"type": "Image"}]},
      {"name": "right", "components": [{"type": "Rectangle", "position": [99, 0], "size": [50, 50]}, {"type": "Image"}]},
      {"name": "info", "position": [-360, 0, 0]},
      {"name": "a")" +
        model + R"(, {"name": "b")" + model + R"(, {"name": "c")" + model + "]}");
    // One step lets the components start, after which the first model is shown and running.
    Step();
  }

  Ref<SceneObject> Child(std::string_view name) { return window->Transform()->Find(name)->Owner(); }
  float PanelX() { return Child("info")->Transform()->LocalPosition().x; }
  std::string Playing(std::string_view model) {
    return Child(model)->GetComponent<platform::AnimationTracks>()->Playing(0);
  }

  // Joins the names of all active models, so a single letter as the result also proves that the
  // other two are hidden.
  std::string Shown() {
    std::string shown;
    for (const char* name : {"a", "b", "c"}) shown += Child(name)->IsActive() ? name : "";
    return shown;
  }

  Ref<SceneObject> window;
};

TEST_F(HeroDetailDemo, TheButtonsBrowseTheModelsAndStopAtTheEnds) {
  // The first click to the left and the third to the right go past an end: the model stays where
  // it is and the list does not wrap around.
  const std::pair<const char*, const char*> clicks[] = {
      {"left", "a"}, {"right", "b"}, {"right", "c"}, {"right", "c"}, {"left", "b"}};
  for (const auto& [button, shown] : clicks) {
    support::Click(Child(button));
    EXPECT_EQ(Shown(), shown);
  }
  EXPECT_THAT(Infos(), ElementsAre("HeroDetailWindow"));
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(HeroDetailDemo, ThePanelComesBackOnlyWhenTheModelShownHasArrived) {
  EXPECT_EQ(Child("a")->Transform()->LocalPosition(), Vector3(210, 0, 2689));
  EXPECT_EQ(Playing("a"), "run");
  // 9 steps of 0.25 make 2.25 seconds, enough for the run from 2689 to -114.
  Step(9, 0.25);
  EXPECT_EQ(Child("a")->Transform()->LocalPosition(), Vector3(210, 0, -114));
  EXPECT_EQ(Playing("a"), "pose");
  EXPECT_EQ(PanelX(), 0);

  support::Click(Child("right"));
  Step(4, 0.25);
  EXPECT_EQ(PanelX(), -360);
  // Comes one second into the second model's run, which is thereby cut short.
  support::Click(Child("right"));
  // 2.75 seconds after the first click but 1.75 after the second. The abandoned model's arrival
  // would be due by now and must not bring the panel back; the third model's run ends within the
  // next two steps.
  Step(7, 0.25);
  EXPECT_EQ(PanelX(), -360);
  Step(2, 0.25);
  EXPECT_EQ(PanelX(), 0);
}

TEST_F(HeroDetailDemo, WhatIsMissingIsOneLineAndTheRestGoesOn) {
  Child("b")->DestroyNow();
  // The third model can still be moved without animations, so it has to reach -114 all the same.
  Child("c")->GetComponent<platform::AnimationTracks>()->DestroyNow();
  support::Click(Child("right"));
  support::Click(Child("right"));
  // The model looks for the window by name when it arrives, so renaming it during the run makes
  // that search fail.
  window->SetName("Other");
  Step(2, 1);
  EXPECT_EQ(Child("c")->Transform()->LocalPosition().z, -114);
  EXPECT_THAT(Errors(), ElementsAre("HeroDetailWindow: there is no model 1 with a Run2Show",
                                    "HeroDetailWindow/c: the model has no animations",
                                    "Other/c: there is no HeroDetailWindow"));
}

}  // namespace
