#pragma once

#include <string>

#include "client/settings/language.h"
#include "platform/ui/text.h"

namespace QVLib::UI {

/// The text of the game's screens, with a size and a colour from fixed tables. Whenever it is
/// enabled in another language than before, it takes the default font and, as a static label, the
/// text of its key.
///
/// Template fields, beside those of `platform::Text`: "m_SizeStyle", "m_ColorStyle" and the three
/// public members. The styles show only once `UpdateSize` and `UpdateColor` are called.
class StyleText : public platform::Text {
 public:
  enum class SizeStyle { Size_36, Size_30, Size_24, Size_20, Size_18, Size_16 };

  enum class ColorStyle {
    Brown = 0,
    WhiteBlackOutline = 2,
    White = 3,
    BodyGreen = 4,
    BodyOrange = 5,
    Red = 7,
    GreyBlackOutline = 8,
    Tan = 9,
    Blue = 10,
    WhiteYellowOutline = 11,
    WhiteBlueOutline = 12,
    WhiteGreenOutline = 13,
    WhitePinkOutline = 14,
    WhitePurpleOutline = 15,
    WhiteDarkBrownOutline = 16,
    GreenDeepBlackOutline = 18,
    LightBlue = 19,
    WhiteGreyBlueOutline = 20,
    GreyBlue = 21,
    DarkGrey = 22,
    WhiteDarkBlueOutline = 23,
    PaleYellowGradient = 24,
  };

  /// Each is "rrggbb", or empty when the style has none.
  struct ColorData {
    std::string_view Color;
    std::string_view OutlineColor;
    /// At the bottom of the text, while `Color` is at the top.
    std::string_view GradientColor;
  };

  static void Describe(platform::Type& type);

  SizeStyle FontSizeStyle() const { return m_SizeStyle; }
  ColorStyle FontColorStyle() const { return m_ColorStyle; }
  void SetFontColorStyle(ColorStyle style) { m_ColorStyle = style; }

  /// A style that is not in its table is an error line and changes nothing. `UpdateColor` adds and
  /// removes the object's outline and gradient as the style needs.
  void UpdateSize();
  void UpdateColor();

  bool m_StaticLabel = false;
  /// Only carried for the templates.
  bool m_IsPreText = false;
  std::string m_UniqueKey;

 protected:
  void OnCreate() override;
  void OnEnable() override;

  void RefreshText();

 private:
  SizeStyle m_SizeStyle = SizeStyle::Size_36;
  ColorStyle m_ColorStyle = ColorStyle::Brown;
  Language _lastLanguage = Language::Default;
};

}  // namespace QVLib::UI
