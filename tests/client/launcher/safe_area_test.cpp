/*
 * Builds a bar for several screens and checks that the position and both ends of the tween move
 * down by the same amount, so that the animation still ends where the layout puts the bar.
 */
#include "client/launcher/ui_set_safe_area.h"
#include "platform/device/device.h"
#include "tests/support/sandbox.h"

namespace {

using platform::Vector2;
using SafeArea = support::Sandbox;

TEST_F(SafeArea, MovesTheTargetAndTheTweenDownByBothInsets) {
  const struct {
    int height, top, bottom;
    float shift;
  } cases[] = {{2400, 80, 0, -53.3333f}, {1920, 50, 30, -60}, {2400, 0, 0, 0}};
  // Top and bottom insets are added, then scaled by a factor that depends on the screen: 80
  // becomes 53.33 at height 2400, and 50 + 30 becomes 60 at 1920.
  for (const auto& [height, top, bottom, shift] : cases) {
    auto& device = platform::Device::Current();
    device.screen_size = {1080, height};
    device.top_inset = top;
    device.bottom_inset = bottom;
    // The second component has no references and must neither shift anything again nor log an
    // error.
    const auto bar = Build(R"({"name": "bar", "components": [
      {"type": "Rectangle", "position": [5, 10]},
      {"type": "UITweenAnimation", "From": [1, 2], "To": [3, 4]},
      {"type": "UISetSafeArea", "_target": {"object": ""}, "_tween": {"object": ""}},
      {"type": "UISetSafeArea"}]})");
    Step(2);
    const auto tween = bar->GetComponent<QVLib::UITweenAnimation>();
    const Vector2 position = platform::Rectangle::Of(bar)->AnchoredPosition();
    EXPECT_EQ(position.x, 5);
    EXPECT_NEAR(position.y, 10 + shift, 1e-3);
    EXPECT_NEAR(tween->From.y, 2 + shift, 1e-3);
    EXPECT_NEAR(tween->To.y, 4 + shift, 1e-3);
  }
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

}  // namespace
