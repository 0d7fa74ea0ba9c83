#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace platform {

enum class HorizontalOverflow { Wrap, Overflow };

/// `Truncate` drops the lines that do not fit whole, but never the first.
enum class VerticalOverflow { Truncate, Overflow };

/// A text in its rectangle. Characters that its font lacks, all of them when it has no font, come
/// from the fallback fonts of the canvases around it. What stands between <color=#rrggbb> (or
/// #rrggbbaa) and </color> takes that colour, and still fades with the text.
///
/// Template fields, beside those of `Graphic`, with their defaults:
///
///     "text"                 ""
///     "font"                 none
///     "font_size"            24          units to the em
///     "alignment"            [0.5, 0.5]  [0, 1] is the upper left, [1, 0] the lower right
///     "line_spacing"         1           times the fonts' own
///     "horizontal_overflow"  0           0 wraps, 1 overflows
///     "vertical_overflow"    1           0 truncates, 1 overflows
///     "raycast_target"       false       so that a label does not hide its button
class Text : public Graphic {
 public:
  Text() { SetRaycastTarget(false); }

  static void Describe(Type& type);

  const std::string& Content() const { return content_; }
  void SetContent(std::string content) { content_ = std::move(content); }

  const Ref<platform::Font>& Font() const { return font_; }
  void SetFont(Ref<platform::Font> font) { font_ = std::move(font); }

  int FontSize() const { return font_size_; }
  void SetFontSize(int size) { font_size_ = size; }

  platform::HorizontalOverflow HorizontalOverflow() const { return horizontal_overflow_; }
  void SetHorizontalOverflow(platform::HorizontalOverflow mode) { horizontal_overflow_ = mode; }
  platform::VerticalOverflow VerticalOverflow() const { return vertical_overflow_; }
  void SetVerticalOverflow(platform::VerticalOverflow mode) { vertical_overflow_ = mode; }

  /// All its lines, before any is truncated. They are set when asked for, and kept until something
  /// changes.
  const TextLayout& Layout();

 protected:
  void FillMesh(Mesh& mesh, platform::Color color) override;

 private:
  std::vector<std::shared_ptr<Typeface>> Typefaces() const;

  std::string content_;
  Ref<platform::Font> font_;
  int font_size_ = 24;
  Vector2 alignment_{0.5f};
  float line_spacing_ = 1;
  platform::HorizontalOverflow horizontal_overflow_ = platform::HorizontalOverflow::Wrap;
  platform::VerticalOverflow vertical_overflow_ = platform::VerticalOverflow::Overflow;

  TextLayout::Source laid_out_;
  TextLayout layout_;
};

}  // namespace platform
