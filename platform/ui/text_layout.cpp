/*
 * Sets a string that may hold colour tags into lines of positioned glyphs. The string is read into
 * paragraphs with a colour for each character, a paragraph is shaped into clusters, and the
 * clusters are counted off into lines. Clusters refer to characters by their index in the
 * paragraph, and that index also finds their colours and the places where a line may break.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <span>

#include "platform/base/text.h"
#include "platform/ui/line_breaks.h"

namespace platform {
namespace {

using Typefaces = std::vector<std::shared_ptr<Typeface>>;

// The two members run in parallel: each character has one colour entry, which is empty outside
// tags.
struct Paragraph {
  std::u32string characters;
  std::vector<std::optional<Color>> colors;
};

// Characters that are drawn together and never parted: a letter with its marks, or a ligature.
struct Cluster {
  // A half-open range of the paragraph's characters.
  size_t begin = 0;
  size_t end = 0;
  float advance = 0;
  // Placed from the start of the cluster; SetLine adds the width that stands before it.
  std::vector<TextLayout::Glyph> glyphs;
};

// Takes a colour tag off the front of `text`, if one stands there.
bool TakeTag(std::string_view& text, std::vector<Color>& open_tags) {
  constexpr std::string_view kOpen = "<color=";
  // A closing tag with none open fails both tests and is shown as plain text.
  if (text.starts_with("</color>") && !open_tags.empty()) {
    open_tags.pop_back();
  } else if (const size_t end = text.find('>'); text.starts_with(kOpen) && end != text.npos) {
    const auto color = ParseColor(text.substr(kOpen.size(), end - kOpen.size()));
    // `text` is still untouched here, so a tag with an unreadable colour is shown as typed.
    if (!color) return false;
    open_tags.push_back(*color);
  } else {
    return false;
  }
  text.remove_prefix(text.find('>') + 1);
  return true;
}

std::vector<Paragraph> ReadParagraphs(std::string_view text) {
  std::vector<Paragraph> paragraphs(1);
  std::vector<Color> open_tags;
  while (!text.empty()) {
    if (TakeTag(text, open_tags)) continue;
    // The search starts at 1 because a '<' at the front has just failed as a tag. From 0 the piece
    // would be empty and the loop would not end. "a<b" is read as "a", then "<b".
    const std::string_view plain = text.substr(0, text.find('<', 1));
    text.remove_prefix(plain.size());
    for (const char32_t character : DecodeUtf8(plain)) {
      if (character == '\n') {
        paragraphs.emplace_back();
      } else if (character != '\r') {
        paragraphs.back().characters += character == '\t' ? ' ' : character;
        auto& color = paragraphs.back().colors.emplace_back();
        if (!open_tags.empty()) color = open_tags.back();
      }
    }
  }
  return paragraphs;
}

// The list must not be empty, which Of ensures. A character that no typeface has is left to the
// first.
const std::shared_ptr<Typeface>& Choose(const Typefaces& typefaces, char32_t character) {
  const auto found = std::find_if(typefaces.begin(), typefaces.end(),
                                  [&](const auto& typeface) { return typeface->Has(character); });
  return found == typefaces.end() ? typefaces.front() : *found;
}

std::vector<Cluster> Shape(const Paragraph& paragraph, const Typefaces& typefaces) {
  const std::u32string_view text = paragraph.characters;
  std::vector<Cluster> clusters;
  for (size_t begin = 0, end = 0; begin < text.size(); begin = end) {
    const auto& typeface = Choose(typefaces, text[begin]);
    // A mark stays with its letter's typeface if that has it, even when an earlier one in the list
    // has it too, so that both are shaped together. The run's first character passes by its own
    // choice, so a run is not empty.
    const auto continues_run = [&](char32_t character) {
      return Choose(typefaces, character) == typeface ||
             (IsCombiningMark(character) && typeface->Has(character));
    };
    while (end < text.size() && continues_run(text[end])) ++end;

    for (const auto& shaped : typeface->Shape(text.substr(begin, end - begin))) {
      const size_t first = begin + shaped.cluster;
      if (clusters.empty() || clusters.back().begin != first) {
        if (!clusters.empty()) clusters.back().end = first;
        // The end is provisional and is cut back when the next cluster begins. A ligature at 3
        // followed by a cluster at 5 covers 3 to 5.
        clusters.push_back({first, text.size()});
      }
      Cluster& cluster = clusters.back();
      // A ligature takes the colour of its first character.
      cluster.glyphs.push_back({typeface, shaped.id, shaped.offset + Vector2(cluster.advance, 0),
                                paragraph.colors[first]});
      cluster.advance += shaped.advance;
    }
  }
  return clusters;
}

// How many of the clusters go on the next line: at least one, if there is one.
size_t CountFitting(std::span<const Cluster> clusters, std::u32string_view text,
                    const std::vector<bool>& breaks, float width) {
  size_t last_break = 0;
  float used = 0;
  for (size_t i = 0; i < clusters.size(); ++i) {
    // A break before the first cluster is stored as 0, the same as no break, so it cannot lead to
    // an empty line.
    if (breaks[clusters[i].begin]) last_break = i;
    used += clusters[i].advance;
    // Spaces may hang over the edge, as SetLine drops them. With advances of 1, a width of 6 and a
    // break allowed before the 't', "one two" overflows at index 6 and goes back to 4.
    if (used > width && i > 0 && !IsBreakingSpace(text[clusters[i].begin])) {
      return last_break > 0 ? last_break : i;
    }
  }
  return clusters.size();
}

TextLayout::Line SetLine(std::span<const Cluster> clusters, std::u32string_view text) {
  while (!clusters.empty() && IsBreakingSpace(text[clusters.back().begin])) {
    clusters = clusters.first(clusters.size() - 1);
  }
  TextLayout::Line line;
  for (const Cluster& cluster : clusters) {
    line.characters += text.substr(cluster.begin, cluster.end - cluster.begin);
    for (const auto& glyph : cluster.glyphs)
      line.glyphs.emplace_back(glyph).position.x += line.width;
    line.width += cluster.advance;
  }
  return line;
}

}  // namespace

TextLayout TextLayout::Of(const Source& source) {
  if (source.typefaces.empty()) return {};
  TextLayout layout;
  for (const Paragraph& paragraph : ReadParagraphs(source.text)) {
    const std::u32string& text = paragraph.characters;
    const std::vector<Cluster> clusters = Shape(paragraph, source.typefaces);
    const std::vector<bool> breaks = FindLineBreaks(text);
    std::span<const Cluster> rest = clusters;
    // The body runs once even for an empty paragraph, which gives a blank line. Otherwise at least
    // one cluster is taken each time, so the loop ends.
    do {
      const size_t count =
          source.wrap_width ? CountFitting(rest, text, breaks, *source.wrap_width) : rest.size();
      layout.lines.push_back(SetLine(rest.first(count), text));
      rest = rest.subspan(count);
    } while (!rest.empty());
  }
  // Only glyphs that were set count, so an unused fallback font does not push the lines apart.
  for (const Line& line : layout.lines) {
    for (const Glyph& glyph : line.glyphs) {
      layout.ascent = std::max(layout.ascent, glyph.typeface->Ascent());
      layout.descent = std::max(layout.descent, glyph.typeface->Descent());
    }
  }
  return layout;
}

}  // namespace platform
