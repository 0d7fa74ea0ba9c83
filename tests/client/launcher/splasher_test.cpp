/*
 * Runs the splash with fixed frame times and checks the logo's alpha, the moment the next scene
 * appears and what happens when that scene does not exist.
 */
#include "client/launcher/splasher.h"

#include "tests/support/sandbox.h"

namespace ZR {
namespace {

using platform::SceneObject;

class Splash : public support::Sandbox {
 protected:
  platform::Ref<platform::Image> Show(const std::string& fields) {
    support::WriteFile(App("Scenes/s_1.json"), R"({"objects": [{"name": "Next"}]})");
    return Build(R"({"name": "Splash", "components": [{"type": "Image"},
      {"type": "Splasher", "Root": {"object": ""}, "LogoImage": {"object": ""}, )" +
                 fields + "}]}")
        ->GetComponent<platform::Image>();
  }
};

TEST_F(Splash, FadesInThenHoldsTheSceneBackForTheLogosTime) {
  const auto logo = Show(R"("fadeInTime": 0.5, "logoDuration": 2)");
  Step(1, 0.25);
  EXPECT_EQ(logo->Color().a, 0.5f);
  Step(2, 0.25);
  EXPECT_EQ(logo->Color().a, 1);

  // Three quarters of a second have passed; seven more steps make 2.5, exactly fade plus logo
  // time. The scene comes one step later, and the logo outlives its arrival by a moment.
  Step(7, 0.25);
  EXPECT_FALSE(SceneObject::Find("Next"));
  Step(1, 0.25);
  EXPECT_TRUE(SceneObject::Find("Next") && logo);
  Step(2);
  EXPECT_FALSE(logo);
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(Splash, NoFadeIsFullAlphaAtOnceAndAMissingSceneKeepsTheLogo) {
  const auto logo = Show(R"("fadeInTime": 0, "sceneName": "absent")");
  // A frame of zero length: full alpha must not depend on time passing.
  Step(1, 0);
  EXPECT_EQ(logo->Color().a, 1);
  Step(10, 1);
  EXPECT_TRUE(logo);
}

}  // namespace
}  // namespace ZR
