#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/mesh.h"

namespace platform {

/// An opened font, which outlives its asset. Lengths are in ems and the same at every size, so a
/// text breaks at the same places on every screen. Main thread only.
class Typeface {
 public:
  struct ShapedGlyph {
    uint32_t id;
    /// The index of the first character that it draws. A letter and its marks share one.
    size_t cluster;
    float advance;
    Vector2 offset;
  };

  /// The same one for as long as somebody holds it. A damaged font is an error line, and has no
  /// characters.
  static std::shared_ptr<Typeface> Of(const Font& font);

  explicit Typeface(const Font& font);
  ~Typeface();

  bool Has(char32_t character) const;

  /// How far a line reaches above and below its baseline.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }

  /// Left to right, with kerning and with marks set on their letters.
  std::vector<ShapedGlyph> Shape(std::u32string_view text) const;

  /// The glyph at `size` pixels to the em, with the pen `shift` (0 to 1) pixels to the right of a
  /// pixel's edge. Empty for a blank.
  std::shared_ptr<const GlyphBitmap> Rasterize(uint32_t glyph, float size, float shift);

 private:
  struct State;

  std::unique_ptr<State> state_;
  float ascent_ = 0;
  float descent_ = 0;
};

/// Whether the character is written on the one before it.
bool IsCombiningMark(char32_t character);

/// Bytes that are not UTF-8 become the replacement character.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform
