#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/typeface.h"

namespace platform {

/// A text set in lines. Lengths are in ems.
struct TextLayout {
  struct Source {
    /// May hold colour tags.
    std::string text;
    /// Each character takes the first that has it.
    std::vector<std::shared_ptr<Typeface>> typefaces;
    /// Nothing when lines end only at line feeds.
    std::optional<float> wrap_width;

    bool operator==(const Source&) const = default;
  };

  struct Glyph {
    std::shared_ptr<Typeface> typeface;
    uint32_t id;
    /// From the start of the line's baseline.
    Vector2 position;
    /// The colour of the tag around it.
    std::optional<Color> color;
  };

  struct Line {
    /// Without tags, and without the spaces at its end.
    std::u32string characters;
    std::vector<Glyph> glyphs;
    float width = 0;
  };

  /// A word that is wider than a line is split between letters. Without a typeface there are no
  /// lines.
  static TextLayout Of(const Source& source);

  std::vector<Line> lines;
  /// Of every line: the most that any typeface in use needs.
  float ascent = 0;
  float descent = 0;
};

}  // namespace platform
