/*
 * Checks the pictures that the player paints, pixel by pixel, and how it behaves with and without
 * a window. The fixture puts fonts into a temporary package, Canvas wraps a test's objects in a
 * scene root, and the tests then either take a picture of that or start the player on a scene of
 * their own. Points in a picture count from its lower left corner. Some tests change the
 * environment, which every player started later in the same process inherits.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "tests/support/fonts.h"
#include "tests/support/picture.h"
#include "tests/support/process.h"

namespace {

using platform::Json;
using support::Picture;
using support::Process;
using testing::SizeIs;

class Screen : public testing::Test {
 protected:
  // Canvas names these fonts as its fallbacks, so they have to be in the package before a player
  // starts.
  Screen() { support::InstallFonts(folder / "app"); }

  static std::string Canvas(const std::string& children) {
    return R"({"name": "ui", "components": [{"type": "Raycaster"}, {"type": "Canvas", "reference_size": [100, 50],
      "fallback_fonts": )" +
           support::kAllFonts + R"(}], "children": [)" + children + "]}";
  }

  // Two pixels to a unit.
  Picture Screenshot(const std::string& children) const {
    return support::Screenshot(folder / "app", Canvas(children), {200, 100});
  }

  // Adds no --headless, so a caller that leaves it out gets a window.
  Process Play(std::vector<std::string> options) const {
    options.insert(options.begin(), {support::BuildPath("bin/foyer-player"), "--app",
                                     folder / "app", "--data", folder / "data"});
    return Process(options);
  }

  support::TempFolder folder;
};

TEST_F(Screen, ClicksLeadThroughThePagesToTheSamePictureWithAndWithoutAWindow) {
  // Doubled braces come out of the format as single ones. Only page a starts active, and each page
  // names the one that follows it.
  const auto page = [](const std::string& name, int x, const std::string& next) {
    return fmt::format(R"({{"name": "{0}", "active": {1}, "components": [
        {{"type": "Rectangle", "position": [{2}, 0], "size": [33, 33]}},
        {{"type": "Image", "color": "#0000ff"}}, {{"type": "PageTurner", "next": {{"object": "ui/{3}"}}}}],
      "children": [{{"name": "title", "components": [{{"type": "Text", "text": "页 {0}"}}]}}]}})",
                       name, name == "a", x, next);
  };
  const std::string pages =
      page("a", -30, "b") + "," + page("b", 0, "c") + "," + page("c", 30, "a");
  support::WriteFile(folder / "app/Scenes/splash.json", R"({"objects": [)" + Canvas(pages) + "]}");
  // This package has no launcher to load the module.
  setenv("LD_PRELOAD", support::ModulePath("page_turner").c_str(), 1);
  // A preloaded module comes before the sanitizer's runtime, which refuses to start in that order
  // unless told not to check. The option is appended, so that those already set stay in force.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS",
         (std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0").c_str(), 1);
  // SDL's dummy driver lets the run with a window go without a display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);

  for (const bool headless : {true, false}) {
    const std::string file = folder / (headless ? "headless.png" : "window.png");
    // The click on ui/b is given first but can't land until ui/a has been clicked and has led to
    // b; b then leads to c, which ends the run.
    Process player = Play({headless ? "--headless" : "--fps=0", "--click", "ui/b", "--click",
                           "ui/a", "--until", "ui/c", "--timeout=60", "--screen=320x160",
                           "--screenshot", file, "--report", folder / "report.json"});
    ASSERT_EQ(player.Wait(), 0) << player.ErrorOutput();
    EXPECT_EQ(player.ErrorOutput(), "");
    // Only the last page's title is left, so the two pages before it are no longer shown.
    EXPECT_EQ(Json::Parse(platform::ReadFile(folder / "report.json")).At("texts").Text(),
              R"({"ui/c/title":"页 c"})");
  }
  const Picture picture(folder / "headless.png");
  EXPECT_EQ(picture.Size(), platform::Vector2Int(320, 160));
  // The canvas is 100 units wide, so a unit is 3.2 pixels here. Page c has its centre at 160 + 30
  // * 3.2 = 256 and half a width of 52.8, which puts its left edge at 203.2 and its lower edge at
  // 80 - 52.8 = 27.2.
  EXPECT_EQ(picture.Find(0x0000ff).at(0), platform::Vector2Int(203, 27));
  EXPECT_GT(picture.Find(0xffffff).size(), 500u);
  // The window has painted only what changed from frame to frame.
  EXPECT_TRUE(platform::ReadFile(folder / "window.png") ==
              platform::ReadFile(folder / "headless.png"));
}

TEST_F(Screen, SpritesAreUprightKeepTheirBordersAndFillFromTheLeft) {
  constexpr support::Rgb R = 0xff0000, G = 0x00ff00, B = 0x0000ff, W = 0xffffff;
  // Red is the upper left corner of the sprite, green the upper right and blue the lower left, so
  // a flipped or mirrored sprite shows at once.
  support::WriteFile(folder / "app/Resources/frame.png",
                     support::MakePng(3, {R, W, G, W, W, W, B, W, W}));
  const Picture picture = Screenshot(R"(
    {"name": "bar", "components": [{"type": "Rectangle", "anchor": [0, 1], "pivot": [0, 1], "size": [100, 20]},
      {"type": "Image", "sprite": {"asset": "frame.png"}, "border": [1, 1, 1, 1], "border_scale": 0.5, "fill_amount": 0.25}]},
    {"name": "cut", "components": [{"type": "Rectangle", "anchor": [0, 0], "pivot": [0, 0], "size": [100, 20]},
      {"type": "Image", "sprite": {"asset": "frame.png"}, "color": "#00ffff", "fill_amount": 0.5}]})");
  // A border of 1, scaled by 0.5 at two pixels to a unit, makes a corner of one pixel.
  EXPECT_THAT(picture.Find(R), testing::ElementsAre(platform::Vector2Int(0, 99)));
  // A quarter of the bar's 200 pixels is 50. The right border stands at the end of the filled
  // part, at x = 49, and nothing is painted from x = 50 on.
  EXPECT_EQ(picture.At(49, 99), G);
  EXPECT_EQ(picture.At(0, 60), B);
  EXPECT_EQ(picture.At(50, 80), 0u);

  EXPECT_EQ(picture.At(0, 0), B);
  // Without a border the picture is cut, not squeezed. Halfway along, the white middle tinted with
  // cyan keeps its blue, while the green right end would have none.
  EXPECT_EQ(picture.At(99, 39) & 0xff00f0, 0x0000f0u) << "the sprite's middle, not its right end";
  EXPECT_EQ(picture.At(100, 20), 0u);
}

TEST_F(Screen, AVeilIsEvenButForItsSpotlightAndAScrollViewClips) {
  support::WriteFile(folder / "app/Resources/spot.shader", "spotlight c r");
  support::WriteFile(folder / "app/Resources/spot.mat",
                     R"({"type": "Material", "shader": {"asset": "spot.shader"},
    "vectors": {"c": [30, 10, 0, 0]}, "floats": {"r": 5}})");
  const Picture picture = Screenshot(R"(
    {"name": "view", "components": [{"type": "Rectangle", "anchor_min": [0, 0], "anchor_max": [0.5, 1]}, {"type": "ScrollView"}],
     "children": [{"name": "wide", "components": [{"type": "Rectangle", "size": [900, 900]}, {"type": "Image", "color": "#0000fe"}]}]},
    {"name": "veil", "components": [{"type": "Image", "color": "#fe000080", "material": {"asset": "spot.mat"}}]})");
  // Half of 0xfe is 0x7f, so the veil at half strength over the blue gives this colour. The view
  // covers the left half, 100 by 100 pixels, though its child is far larger.
  EXPECT_THAT(picture.Find(0x7f007f, 1), SizeIs(100 * 100));
  // The spotlight's centre lies 30 and 10 units from the middle: 100 + 60 = 160 and 50 + 20 = 70.
  EXPECT_EQ(picture.At(160, 70), 0u);
  // A radius of 5 units is 10 pixels, and a circle of that size covers about 314.
  EXPECT_NEAR(picture.Find(0).size(), 314, 10);
}

TEST_F(Screen, WithoutADisplayTheWindowIsRefusedInOneLine) {
  // Another test of this process may have set the SDL driver, with which a window would open even
  // without a display.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(variable);
  Process player = Play({});
  EXPECT_EQ(player.Wait(), 2);
  const std::string error = player.ErrorOutput();
  EXPECT_THAT(error, testing::HasSubstr("--headless"));
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

}  // namespace
