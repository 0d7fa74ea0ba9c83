#include "platform/ui/text.h"

#include <cmath>

#include "platform/content/builtin_resources.h"
#include "platform/device/device.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/mesh_effect.h"
#include "platform/ui/outline.h"
#include "tests/support/fonts.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class Texts : public support::Sandbox {
 protected:
  Texts() {
    support::InstallFonts(App(""));
    text = Label();
  }

  /// A label on a canvas of its own; `fields` adds to its text's template fields.
  Ref<Text> Label(const std::string& fields = "") {
    return Build(R"({"name": "ui", "components": [
      {"type": "Canvas", "reference_size": [1280, 720], "fallback_fonts": )" +
                 support::kAllFonts + R"(}],
      "children": [{"name": "label", "components": [
        {"type": "Text", "font_size": 20)" +
                 fields + R"(}, {"type": "Rectangle", "size": [110, 60]}]}]})")
        ->ComponentsInTree<Text>(Inactive::Skip)
        .at(0);
  }

  Ref<Text> text;
};

TEST_F(Texts, WrapWhereTheirScriptAllows) {
  const std::pair<std::string, support::Lines> cases[] = {
      {"one two   three", {"one two", "three"}},
      {"a\r\n\nb", {"a", "", "b"}},
      {"self-contained", {"self-", "contained"}},
      {"0123456789012", {"01234567", "89012"}},
      {"Mise à jour !", {"Mise à", "jour !"}},
      {"正在下载更新资源", {"正在下载更", "新资源"}},
      {"正在下载更，请稍候", {"正在下载", "更，请稍候"}},
      {"新版本为1.1.0", {"新版本为", "1.1.0"}},
      {"กำลังดาวน์โหลดข้อมูล", {"กำลัง", "ดาวน์โหลด", "ข้อมูล"}},
      {"<color=#ff0000>one two</color> <b>", {"one two", "<b>"}},
      {"bad \xff", {"bad \uFFFD"}},
  };
  for (const auto& [content, expected] : cases) {
    text->SetContent(content);
    const auto& lines = text->Layout().lines;
    ASSERT_THAT(lines, SizeIs(expected.size())) << content;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].characters, DecodeUtf8(expected[i])) << content << ", line " << i;
    }
  }
}

TEST_F(Texts, TheFallbackFontsLeaveNoScriptWithoutGlyphs) {
  text->SetContent("Größe Обновление Cập nhật 更新资源 檢查 น้ำที่");
  for (const auto& line : text->Layout().lines) {
    for (const auto& glyph : line.glyphs) EXPECT_NE(glyph.id, 0u);
  }
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(Texts, OverflowModesAndAlignmentPlaceTheLines) {
  const auto glyphs = [](const Ref<Text>& text) { return text->BuildMesh().quads; };
  text->SetContent("HHHHHH HHHHHH HHHHHH");
  EXPECT_THAT(glyphs(text), SizeIs(18));
  text->SetVerticalOverflow(VerticalOverflow::Truncate);
  EXPECT_THAT(glyphs(text), SizeIs(12));
  text->SetHorizontalOverflow(HorizontalOverflow::Overflow);
  EXPECT_THAT(glyphs(text), SizeIs(18));

  // A glyph stands a little inside its line.
  const auto aligned = [&](const std::string& alignment) {
    const Ref<Text> label = Label(R"(, "alignment": )" + alignment +
                                  R"(, "horizontal_overflow": 1, "vertical_overflow": 0)");
    label->SetContent(text->Content());
    return glyphs(label);
  };
  const auto upper_left = aligned("[0, 1]");
  EXPECT_NEAR(upper_left.front().vertices[1].position.x, -55 + 2, 2);
  EXPECT_NEAR(upper_left.front().vertices[1].position.y, 30 - 4, 2);
  const auto lower_right = aligned("[1, 0]");
  EXPECT_NEAR(lower_right.back().vertices[3].position.x, 55 - 2, 2);
  EXPECT_NEAR(lower_right.back().vertices[3].position.y, -30 + 4, 2);
}

TEST_F(Texts, GlyphsAndOutlinesLieOnWholePixelsAtAnyScale) {
  text->SetContent("Hg");
  text->Owner()->AddComponent<Outline>();
  for (const Vector2Int screen : {Vector2Int(777, 555), Vector2Int(2401, 1081)}) {
    Device::Current().screen_size = screen;
    const auto quads = BuildDrawList().at(0).quads;
    ASSERT_THAT(quads, SizeIs(18));
    for (const Quad& quad : quads) {
      for (const int axis : {0, 1}) {
        const float low = quad.vertices[0].position[axis];
        EXPECT_NEAR(low, std::round(low), 0.01);
        EXPECT_NEAR(quad.vertices[2].position[axis] - low, quad.glyph->size[axis], 0.01);
      }
    }
  }
}

TEST_F(Texts, TagsAndOutlinesFadeWithTheText) {
  text->SetContent("a<color=#ff0000>b</color>c");
  text->SetColor({0, 0, 1, 0.2f});
  text->Owner()->AddComponent<Outline>()->SetColor(kGreen);
  std::vector<VertexColor> colors;
  for (const Quad& quad : text->BuildMesh().quads) colors.push_back(quad.vertices[0].color);
  EXPECT_THAT(std::vector(colors.end() - 4, colors.end()),
              ElementsAre(VertexColor{0, 255, 0, 51}, VertexColor{0, 0, 255, 51},
                          VertexColor{255, 0, 0, 51}, VertexColor{0, 0, 255, 51}));
}

TEST_F(Texts, SurviveADamagedFontADestroyedOneAndAnEffectThatDestroysThem) {
  support::WriteFile(App("Resources/cut.ttf"), "no font");
  text->SetFont(BuiltinResources::LoadFile("cut.ttf").As<Font>());
  text->SetContent("ab");
  EXPECT_THAT(text->BuildMesh().quads, SizeIs(2));
  BuiltinResources::LoadFile("Fonts/Latin.ttf")->DestroyNow();
  EXPECT_THAT(text->BuildMesh().quads, SizeIs(2));

  struct Wrecker : MeshEffect {
    void ModifyMesh(Mesh&) override { SceneObject::Find("ui")->DestroyNow(); }
  };
  text->Owner()->AddComponent<Wrecker>();
  text->Owner()->AddComponent<Outline>();
  BuildDrawList();
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("cut")));
}

}  // namespace
}  // namespace platform
