/*
 * Checks what a text style does to its label, when a static label looks up its text again, and how
 * a gradient colours a mesh. Setting a style only takes effect with UpdateColor() or UpdateSize(),
 * so the tests call these before they look at the result. The last test reads colours and modes
 * from a styled label, writes them into a scene of its own and measures the picture drawn from it.
 */
#include "client/ui/style_text.h"

#include <fmt/core.h>

#include "client/resource/resource_manager.h"
#include "client/settings/localization_helper.h"
#include "client/ui/gradient.h"
#include "client/ui/qv_ui_helper.h"
#include "platform/ui/outline.h"
#include "tests/support/fonts.h"
#include "tests/support/picture.h"
#include "tests/support/sandbox.h"

namespace QVLib::UI {
namespace {

using platform::Color;
using StyledTexts = support::Sandbox;
using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(StyledTexts, AStyleBringsItsEffectsAndTakesTheOthersAway) {
  const auto object =
      Build(R"({"name": "Label", "components": [{"type": "StyleText", "m_SizeStyle": 3}]})");
  const auto text = object->GetComponent<StyleText>();
  // Returns how many mesh effects the label has right after the style is applied. No frame passes
  // in between, so effects that are no longer wanted must be gone at once.
  const auto apply = [&](StyleText::ColorStyle style) {
    text->SetFontColorStyle(style);
    text->UpdateColor();
    return object->ComponentsInTree<platform::MeshEffect>(platform::Inactive::Include).size();
  };
  text->UpdateSize();
  EXPECT_EQ(text->FontSize(), 20);

  // The order of the styles matters. The gradient style brings a gradient and an outline, the next
  // keeps just the outline, and 17 is no style: it logs a line and leaves that outline in place.
  // Tan then removes it.
  EXPECT_EQ(apply(StyleText::ColorStyle::PaleYellowGradient), 2u);
  EXPECT_EQ(text->Color(), platform::kWhite);
  EXPECT_EQ(apply(StyleText::ColorStyle::WhiteBlueOutline), 1u);
  EXPECT_EQ(object->GetComponent<platform::Outline>()->Color(), Color::FromBytes(0x2c, 0x70, 0xb0));
  EXPECT_EQ(apply(static_cast<StyleText::ColorStyle>(17)), 1u);
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("Label")));
  EXPECT_EQ(apply(StyleText::ColorStyle::Tan), 0u);
  EXPECT_EQ(text->Color(), Color::FromBytes(0x8f, 0x70, 0x50));
}

TEST_F(StyledTexts, AStaticLabelIsRefreshedOnlyInAnotherLanguage) {
  support::WriteFile(App("Resources/Local_PreText.txt"),
                     R"([{"Key": "hello", "Chinese": "你好", "DE": "Hallo"}])");
  ResourceManager::Instance().Initialize();
  LocalizationHelper& localization = LocalizationHelper::Instance();
  localization.InitPreText();
  // The label takes its font and text when it is built, so both must be ready before that.
  localization.Font_Default = platform::MakeObject<platform::Font>("");
  const auto text = Build(R"({"name": "Label", "components": [
      {"type": "StyleText", "m_StaticLabel": true, "m_UniqueKey": "hello"}]})")
                        ->GetComponent<StyleText>();
  // Switching the label off and on runs its enabling code again.
  const auto enable_again = [&] {
    text->SetEnabled(false);
    text->SetEnabled(true);
    return text->Content();
  };
  EXPECT_EQ(text->Content(), "你好");
  EXPECT_EQ(text->Font(), localization.Font_Default);
  // A text set by hand survives while the language stays the same. A new language brings the text
  // of the key back.
  text->SetContent("changed");
  EXPECT_EQ(enable_again(), "changed");
  localization.SetLanguage(Language::DE);
  EXPECT_EQ(enable_again(), "Hallo");
}

TEST_F(StyledTexts, AGradientRunsAcrossTheWholeMesh) {
  struct Case {
    const char* fields;
    float height;
    // The red of the first quad's lower left and of the second's upper right.
    int first, last;
  };
  // The gradient runs from black to white over grey 128. Multiplied, its ends give 0 and 128;
  // added, they give 128 and a clamped 255. With mode 0 it replaces the grey: an offset of 0.75
  // leaves the top at 1 - 0.75 = 0.25, which is 64, where multiplying would give 32. A mesh
  // without height gets the start colour, and the unknown type 7 leaves the grey as it is.
  const Case cases[] = {
      {R"("_offset": 0)", 10, 0, 128},
      {R"("_blendMode": 1)", 10, 128, 255},
      {R"("_blendMode": 0, "_gradientType": 1, "_offset": 0.75)", 10, 0, 64},
      {R"("_blendMode": 0, "_gradientType": 1, "_offset": -1)", 0, 0, 0},
      {R"("_gradientType": 7)", 10, 128, 128},
  };
  for (const Case& test : cases) {
    const Color grey = Color::FromBytes(128, 128, 128);
    platform::Mesh mesh{{platform::Quad::Upright({5, 5, 10, test.height}, grey),
                         platform::Quad::Upright({20, 5, 10, test.height}, grey)}};
    Build(std::string(R"({"name": "o", "components": [{"type": "Gradient", )") + test.fields +
          "}]}")
        ->GetComponent<Gradient>()
        ->ModifyMesh(mesh);
    EXPECT_EQ(mesh.quads[0].vertices[0].color.r, test.first) << test.fields;
    EXPECT_EQ(mesh.quads[1].vertices[2].color.r, test.last) << test.fields;
  }
}

// RGB2Hex() gives the digits alone, while the colours in the scene are written with a leading #.
std::string Hex(Color color) { return "#" + QVUIHelper::RGB2Hex(color); }

// The style is applied here, and what it made of the object is then drawn by the real player: as
// it is, and dimmed by a text colour of half grey, which the gradient must multiply, not replace.
TEST_F(StyledTexts, PaleYellowGradientShowsItsTwoColoursInsideAnOutline) {
  const auto object =
      Build(R"({"name": "Label", "components": [{"type": "StyleText", "m_ColorStyle": 24}]})");
  object->GetComponent<StyleText>()->UpdateColor();
  const auto gradient = object->GetComponent<Gradient>();
  EXPECT_EQ(gradient->GradientType(), Gradient::Type::Vertical);
  EXPECT_EQ(gradient->BlendMode(), Gradient::Blend::Multiply);

  // The fonts must be in place before the first picture, because the canvas names them as its
  // fallback.
  support::InstallFonts(App(""));
  // Doubled braces are literal ones for the formatter. The single pairs are filled in order:
  // fonts, text colour, outline colour, gradient type, blend mode, and the gradient's colours at 0
  // and 1.
  const auto draw = [&](Color color) {
    return support::Screenshot(
        App(""),
        fmt::format(
            R"({{"name": "Canvas", "components": [
          {{"type": "Canvas", "fallback_fonts": {}}}, {{"type": "Image", "color": "#3050a0"}}],
        "children": [{{"name": "Label", "components": [
          {{"type": "StyleText", "text": "HIT", "font_size": 160, "color": "{}"}},
          {{"type": "Outline", "color": "{}", "width": 3}},
          {{"type": "Gradient", "_gradientType": {}, "_blendMode": {}, "_effectGradient":
            {{"color_keys": [{{"color": "{}", "time": 0}}, {{"color": "{}", "time": 1}}]}}}}]}}]}})",
            support::kAllFonts, Hex(color), Hex(object->GetComponent<platform::Outline>()->Color()),
            static_cast<int>(gradient->GradientType()), static_cast<int>(gradient->BlendMode()),
            Hex(gradient->EffectGradient().Evaluate(0)),
            Hex(gradient->EffectGradient().Evaluate(1))),
        {400, 200});
  };
  // The second row is the first one multiplied by 128 / 255: 0xfd, or 253, becomes 127, which is
  // 0x7f, and 0xe6, or 230, becomes 115, which is 0x73.
  const struct {
    Color color;
    support::Rgb bottom, top;
  } cases[] = {{object->GetComponent<StyleText>()->Color(), 0xfde60f, 0xfdaf0d},
               {Color::FromBytes(128, 128, 128), 0x7f7308, 0x7f5807}};
  for (const auto& [color, bottom, top] : cases) {
    const support::Picture picture = draw(color);
    const auto outline = picture.Find(0x000000);
    const auto yellow = picture.Find(bottom, 5);
    const auto orange = picture.Find(top, 5);
    // The checks below take the first and last pixel, which an empty list does not have, so the
    // test has to stop here.
    ASSERT_FALSE(outline.empty() || yellow.empty() || orange.empty()) << Hex(color);
    // Here y grows upwards. The bottom colour starts 3 pixels above the lowest outline pixel and
    // the top colour ends 3 below the highest, which is the width of the outline.
    EXPECT_NEAR(yellow.front().y, outline.front().y + 3, 1);
    EXPECT_NEAR(orange.back().y, outline.back().y - 3, 1);
    // More than 60 rows lie between the two colours, so the gradient passes through the letters
    // gradually instead of jumping from one to the other.
    EXPECT_LT(yellow.back().y + 60, orange.front().y);
  }
}

}  // namespace
}  // namespace QVLib::UI
