/*
 * Turns a string into coloured glyph quads inside the object's rectangle. Layout works in ems and
 * keeps its result together with the inputs it came from, so a setter only stores its value and
 * the next call notices the change. FillMesh scales the lines to the font size, aligns them, and
 * passes each glyph to a setter that snaps it to screen pixels.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/device/console.h"
#include "platform/ui/canvas.h"
#include "platform/world/type_registry.h"

namespace platform {
namespace {

// In pixels to the em; a larger glyph is stretched from this size.
constexpr float kLargestGlyph = 512;

// Draws glyphs at the size they have on the screen, and lays their pixels on the screen's.
struct GlyphSetter {
  void Add(const TextLayout::Glyph& glyph, Vector2 line_start, Color color) const {
    const Vector2 baseline = line_start * scale + origin;
    const Vector2 offset = glyph.position * font_size * scale;
    // Whole pixels go to the quad and the rest to the rasteriser: 10.3 draws at 10 with a shift of
    // 0.3. Vertically the baseline is rounded apart from the offset, so glyphs of one line with
    // equal offsets share a pixel row.
    const float x = std::floor(baseline.x + offset.x);
    const float y = std::round(baseline.y) + std::round(offset.y);
    auto bitmap = glyph.typeface->Rasterize(glyph.id, font_size * scale, baseline.x + offset.x - x);
    if (bitmap->coverage.empty()) return;

    // The tag replaces the colour, but the alphas multiply: 0.5 in a text at 0.5 draws at 0.25.
    if (glyph.color)
      color = {glyph.color->r, glyph.color->g, glyph.color->b, glyph.color->a * color.a};
    const Vector2 corner = Vector2(x, y) + Vector2(bitmap->offset) - origin;
    const Rect area = Rect::Between(corner / scale, (corner + Vector2(bitmap->size)) / scale);
    mesh.quads.emplace_back(Quad::Upright(area, color)).glyph = std::move(bitmap);
  }

  Mesh& mesh;
  float font_size;
  float scale;
  // Where the object is on the screen.
  Vector2 origin;
};

}  // namespace

const Registration<Text> kText("Text");

void Text::Describe(Type& type) {
  Graphic::Describe(type);
  type.Field("text", &Text::content_)
      .Field("font", &Text::font_)
      .Field("font_size", &Text::font_size_)
      .Field("alignment", &Text::alignment_)
      .Field("line_spacing", &Text::line_spacing_)
      .Field("horizontal_overflow", &Text::horizontal_overflow_)
      .Field("vertical_overflow", &Text::vertical_overflow_);
}

const TextLayout& Text::Layout() {
  TextLayout::Source source{content_, Typefaces()};
  // In ems a width of 240 at size 24 is 10, so a change of size sets the lines anew only if it
  // changes this quotient.
  if (horizontal_overflow_ == platform::HorizontalOverflow::Wrap && font_size_ > 0) {
    source.wrap_width = Rectangle()->LocalRect().width / font_size_;
  }
  if (source != laid_out_) {
    // Logged only when the text laid out before was empty, so a text that changes in every frame
    // does not repeat the error.
    if (source.typefaces.empty() && laid_out_.text.empty() && !content_.empty()) {
      Console::Error(Owner()->Path() + ": the text has no font");
    }
    layout_ = TextLayout::Of(source);
    laid_out_ = std::move(source);
  }
  return layout_;
}

void Text::FillMesh(Mesh& mesh, platform::Color color) {
  if (font_size_ <= 0) return;
  const TextLayout& layout = Layout();
  const Rect area = Rectangle()->LocalRect();
  const float size = static_cast<float>(font_size_);
  const float line_height = (layout.ascent + layout.descent) * size;
  const float pitch = line_height * line_spacing_;

  size_t count = layout.lines.size();
  const auto height = [&] { return line_height + pitch * (count - 1.f); };
  if (vertical_overflow_ == platform::VerticalOverflow::Truncate) {
    while (count > 1 && height() > area.height) --count;
  }

  // At size 100 and a scale of 8 a glyph would take 800 pixels, so the scale is held at 5.12.
  const GlyphSetter setter{mesh, size, std::min(mesh.scale, kLargestGlyph / size),
                           Owner()->Transform()->Position()};
  const float top = area.y + (area.height - height()) * alignment_.y + height();
  for (size_t i = 0; i < count; ++i) {
    const TextLayout::Line& line = layout.lines[i];
    const Vector2 start(area.x + (area.width - line.width * size) * alignment_.x,
                        top - layout.ascent * size - pitch * i);
    for (const auto& glyph : line.glyphs) setter.Add(glyph, start, color);
  }
}

// The order is the priority: the text's own font, then the fallbacks of the nearest canvas, then
// those of the canvases that enclose it.
std::vector<std::shared_ptr<Typeface>> Text::Typefaces() const {
  std::vector<std::shared_ptr<Typeface>> typefaces;
  if (font_) typefaces.push_back(Typeface::Of(*font_));
  for (auto canvas = Canvas::Around(Owner()); canvas; canvas = canvas->Enclosing()) {
    for (const auto& font : canvas->FallbackFonts()) {
      if (font) typefaces.push_back(Typeface::Of(*font));
    }
  }
  return typefaces;
}

}  // namespace platform
