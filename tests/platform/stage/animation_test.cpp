/*
 * Plays animations and particle effects described in JSON, stepping frames of fixed length so that
 * each position can be worked out beforehand. The fixture notes completed animations by name
 * through an event, and some tests add a second handler that starts another animation or destroys
 * the object.
 */
#include "platform/stage/animation_tracks.h"
#include "platform/stage/particle_emitter.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Animating : public support::Sandbox {
 protected:
  Animating() {
    tracks->Completed() += [this](const std::string& name) { completed.push_back(name); };
  }

  // The path "absent" leads to no child and is passed over without an error. "still" has no
  // duration, so it ends in its first frame.
  Ref<SceneObject> root = Build(R"({"name": "menu", "children": [{"name": "logo"}],
    "components": [{"type": "AnimationTracks",
      "triggers": {"Rest": {"animation": "idle", "loop": true}},
      "animations": {
        "appear": {"duration": 1, "moves": [{"path": "absent"}, {"path": "logo",
          "scale": [{"time": 0, "value": [0, 0, 1]}, {"time": 1, "value": [1, 1, 1]}],
          "rotation": [{"time": 0, "value": [0, 0, 90]}, {"time": 1, "value": [0, 0, 0]}]}]},
        "idle": {"duration": 2, "moves": [
          {"position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 8, 0]}]}]},
        "still": {}}}]})");
  Ref<AnimationTracks> tracks = root->GetComponent<AnimationTracks>();
  Ref<Transform> logo = root->Transform()->Find("logo");
  support::Lines completed;
};

TEST_F(Animating, AnOpeningMovesItsObjectsAndHandsOverToALoop) {
  tracks->Completed() += [&](const std::string& name) {
    if (name == "appear") tracks->Play(0, "idle", true);
  };
  EXPECT_TRUE(tracks->Play(0, "appear", false));
  // Play applies the first keys at once, before a frame. A turn of 90 degrees about z has sin 45°
  // = 0.7071 as its z part.
  EXPECT_NEAR(logo->Rotation().z, 0.7071, 1e-4);
  Step(1, 0.25);
  EXPECT_EQ(logo->LocalScale(), Vector3(0.25, 0.25, 1));

  root->SetActive(false);
  // Time that passes while the object is inactive does not advance the animation.
  Step(1, 5);
  root->SetActive(true);
  EXPECT_THAT(completed, IsEmpty());
  Step(1, 5);
  EXPECT_EQ(logo->LocalScale(), Vector3(1));
  EXPECT_THAT(completed, ElementsAre("appear"));

  // 4.5 seconds are two rounds of the 2-second loop and half a second of the third, which is a
  // quarter of the way to 8.
  Step(9, 0.5);
  EXPECT_EQ(root->Transform()->LocalPosition(), Vector3(0, 2, 0));
  EXPECT_THAT(completed, ElementsAre("appear", "idle", "idle"));
}

TEST_F(Animating, TracksPlaySideBySideAndATriggerReplacesTheFirst) {
  tracks->Play(0, "still", false);
  tracks->Play(1, "appear", false);
  // Puts "idle" on track 0 before "still" has had a frame, so "still" never completes.
  tracks->SetTrigger("Rest");
  tracks->SetTrigger("Dance");
  EXPECT_FALSE(tracks->Play(0, "vanish", false));
  Step(5, 0.5);
  EXPECT_THAT(completed, ElementsAre("appear", "idle"));
  EXPECT_EQ(tracks->Playing(0), "idle");
  EXPECT_EQ(tracks->Playing(1), "");
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("Dance"), HasSubstr("vanish")));
}

TEST_F(Animating, AHandlerMayDestroyTheObject) {
  tracks->Completed() += [&](const std::string&) { root->DestroyNow(); };
  tracks->Play(0, "still", true);
  tracks->Play(1, "appear", false);
  // Both tracks would end in the first frame, but the handler for "still" destroys the object and
  // "appear" must no longer be reported.
  Step(2, 1);
  EXPECT_THAT(completed, ElementsAre("still"));
  EXPECT_THAT(Errors(), IsEmpty());
}

using Particles = support::Sandbox;

TEST_F(Particles, FlyForTheirLifetimeAndBeginAnewWhenTheObjectWakes) {
  const auto effect = Build(R"({"name": "spark", "components": [{"type": "ParticleEmitter",
    "rate": 2, "duration": 1.5, "lifetime": 1, "velocity": [4, 0, 0]}]})");
  const auto emitter = effect->GetComponent<ParticleEmitter>();
  // Particles are born at 0, 0.5 and 1 second. At 1.25 the first has outlived its second, and the
  // others have flown for 0.75 and 0.25 seconds at speed 4.
  Step(5, 0.25);
  // Playing an effect that already plays must not restart it.
  emitter->Play();
  EXPECT_THAT(emitter->Particles(), ElementsAre(Vector3(3, 0, 0), Vector3(1, 0, 0)));
  // At 1.75 seconds only the particle born at 1 is left; none was born at 1.5, where the duration
  // ends.
  Step(2, 0.25);
  EXPECT_THAT(emitter->Particles(), ElementsAre(Vector3(3, 0, 0)));
  Step(1, 0.25);
  EXPECT_FALSE(emitter->IsPlaying());

  effect->SetActive(false);
  effect->SetActive(true);
  EXPECT_THAT(emitter->Particles(), ElementsAre(Vector3(0)));
}

}  // namespace
}  // namespace platform
