/*
 * Covers small scene components through the simulated clock: one restarts particle systems, the
 * others count running time and turn an object. Steps of known length make particle counts,
 * seconds and angles exact.
 */
#include "client/scene/particle_player.h"
#include "client/scene/show_runtime.h"
#include "platform/world/clock.h"
#include "tests/support/sandbox.h"

namespace {

using SmallComponents = support::Sandbox;

TEST_F(SmallComponents, ParticlePlayerRestartsOnlyTheSystemsItFoundAtCreation) {
  const auto root =
      Build(R"({"name": "fx", "components": [{"type": "ParticlePlayer"}], "children": [
    {"name": "gone", "components": [{"type": "ParticleEmitter"}]},
    {"name": "found", "components": [{"type": "ParticleEmitter", "rate": 4}]},
    {"name": "late", "active": false, "components": [{"type": "ParticleEmitter", "rate": 4}]}]})");
  const auto child = [&](const char* name) { return root->Transform()->Find(name)->Owner(); };
  const auto count = [&](const char* name) {
    return child(name)->GetComponent<platform::ParticleEmitter>()->Particles().size();
  };
  // Activated only after the player collected its systems, so Play() must leave it alone.
  // Destroying "gone" checks that the player copes with a system that has since vanished.
  child("late")->SetActive(true);
  child("gone")->Destroy();
  Step(1, 0.5);
  root->GetComponent<QVLib::ParticlePlayer>()->Play();
  // A restarted system has its first particle only. The untouched one has that plus 0.5 seconds at
  // a rate of 4, which makes 3.
  EXPECT_EQ(count("found"), 1u);
  EXPECT_EQ(count("late"), 3u);
}

TEST_F(SmallComponents, RuntimeAndRotationFollowTheGameClock) {
  const auto root = Build(R"({"name": "top", "rotation": [90, 0, 0], "components": [
    {"type": "ShowRuntime", "Runtime": 99}, {"type": "SimpleRotator"}, {"type": "FrameRate"}]})");
  Step(4, 0.25);
  // With the time scale at 0 the next four steps add nothing. Runtime ends at 4 × 0.25 = 1 second,
  // whatever the scene set it to, and the rotation at 10 degrees.
  platform::Clock::SetTimeScale(0);
  Step(4, 0.25);
  EXPECT_EQ(root->GetComponent<ShowRuntime>()->Runtime, 1);

  const auto expected = Build(R"({"name": "expected", "rotation": [90, 10, 0]})");
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(root->Transform()->Rotation()[i], expected->Transform()->Rotation()[i], 1e-5);
  }
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

}  // namespace
