/*
 * A text component that takes its look from two fixed tables and its font and wording from the
 * current language. Enabling it runs `RefreshText`, which does its work only when the language
 * differs from the one last applied. Size and colour are separate: setting a style only stores it,
 * and `UpdateSize` or `UpdateColor` must follow to look it up and apply it. A colour style may
 * also bring an outline and a gradient, which live as further components on the same object.
 */
#include "client/ui/style_text.h"

#include <fmt/core.h>

#include <map>

#include "client/settings/localization_helper.h"
#include "client/ui/gradient.h"
#include "platform/base/text.h"
#include "platform/device/console.h"
#include "platform/ui/outline.h"
#include "platform/world/type_registry.h"

namespace QVLib::UI {
namespace {

using enum StyleText::ColorStyle;
using enum StyleText::SizeStyle;

const platform::Registration<StyleText> kStyleText("StyleText");

const std::map<StyleText::SizeStyle, int> m_SizeDic = {{Size_36, 36}, {Size_30, 30}, {Size_24, 24},
                                                       {Size_20, 20}, {Size_18, 18}, {Size_16, 16}};

// Members left out of an entry stay empty, and `UpdateColor` takes an empty outline or gradient as
// an order to remove that effect. The texts are views of literals, which live as long as the
// program.
const std::map<StyleText::ColorStyle, StyleText::ColorData> m_ColorDic = {
    {Brown, {"3c282c"}},
    {WhiteBlackOutline, {"ffffff", "000000"}},
    {White, {"ffffff"}},
    {BodyGreen, {"1aec24"}},
    {BodyOrange, {"ff9024"}},
    {Red, {"ff4646"}},
    {GreyBlackOutline, {"a2a2a2", "000000"}},
    {Tan, {"8f7050"}},
    {Blue, {"5dd3ff"}},
    {WhiteYellowOutline, {"ffffff", "d29002"}},
    {WhiteBlueOutline, {"ffffff", "2c70b0"}},
    {WhiteGreenOutline, {"ffffff", "266372"}},
    {WhitePinkOutline, {"ffffff", "9d4459"}},
    {WhitePurpleOutline, {"ffffff", "5047a2"}},
    {WhiteDarkBrownOutline, {"ffffff", "854d2b"}},
    {GreenDeepBlackOutline, {"17ff8a", "000000"}},
    {LightBlue, {"b5d8ef"}},
    {WhiteGreyBlueOutline, {"ffffff", "0c374e"}},
    {GreyBlue, {"1d395a"}},
    {DarkGrey, {"494a54"}},
    {WhiteDarkBlueOutline, {"ffffff", "11282f"}},
    {PaleYellowGradient, {"fdaf0d", "000000", "fde60f"}},
};

// Returns a pointer into the table, or null after logging the object's path and the style's
// number. A template can hold a number without an entry, since the colour styles have gaps such as
// 1 and 6.
template <class Style, class Entry>
const Entry* FindStyle(const std::map<Style, Entry>& table, Style style, const StyleText& text) {
  const auto found = table.find(style);
  if (found != table.end()) return &found->second;
  platform::Console::Error(
      fmt::format("{}: there is no style {}", text.Owner()->Path(), static_cast<int>(style)));
  return nullptr;
}

// Reads two hex digits per channel: "ff9024" gives 255, 144 and 36. A pair that does not parse
// counts as 0.
platform::Color ParseColor(std::string_view hex) {
  const auto channel = [&](size_t at) {
    return platform::ParseInteger<uint8_t>(hex.substr(at, 2), 16).value_or(0);
  };
  return platform::Color::FromBytes(channel(0), channel(2), channel(4));
}

template <class Effect>
void RemoveEffect(const platform::SceneObject& object) {
  // Removed at once, so that a `GetOrAddComponent` later in the same frame cannot pick up an
  // effect that is about to vanish.
  if (const auto effect = object.GetComponent<Effect>()) effect->DestroyNow();
}

}  // namespace

void StyleText::Describe(platform::Type& type) {
  Text::Describe(type);
  type.Field("m_SizeStyle", &StyleText::m_SizeStyle)
      .Field("m_ColorStyle", &StyleText::m_ColorStyle)
      .Field("m_StaticLabel", &StyleText::m_StaticLabel)
      .Field("m_IsPreText", &StyleText::m_IsPreText)
      .Field("m_UniqueKey", &StyleText::m_UniqueKey);
}

void StyleText::OnCreate() {
  Text::OnCreate();
  SetHorizontalOverflow(platform::HorizontalOverflow::Wrap);
  SetVerticalOverflow(platform::VerticalOverflow::Overflow);
}

void StyleText::OnEnable() {
  Text::OnEnable();
  RefreshText();
}

void StyleText::RefreshText() {
  const LocalizationHelper& localization = LocalizationHelper::Instance();
  // `_lastLanguage` starts as `Language::Default`, so while that is the current language, the font
  // and text from the template stay.
  if (localization.CurLanguage() == _lastLanguage) return;
  SetFont(localization.Font_Default);
  // A label that is not static, or has no key, gets the new font but keeps its content.
  if (m_StaticLabel && !m_UniqueKey.empty()) {
    SetContent(LocalizationHelper::FormatString(m_UniqueKey));
  }
  // From here on, a changed `m_UniqueKey` shows only after a refresh in yet another language.
  _lastLanguage = localization.CurLanguage();
}

void StyleText::UpdateSize() {
  if (const int* size = FindStyle(m_SizeDic, m_SizeStyle, *this)) SetFontSize(*size);
}

void StyleText::UpdateColor() {
  const ColorData* colors = FindStyle(m_ColorDic, m_ColorStyle, *this);
  if (!colors) return;
  const platform::Color main = ParseColor(colors->Color);
  SetColor(main);

  if (colors->OutlineColor.empty()) {
    RemoveEffect<platform::Outline>(*Owner());
  } else {
    Owner()->GetOrAddComponent<platform::Outline>()->SetColor(ParseColor(colors->OutlineColor));
  }

  if (colors->GradientColor.empty()) return RemoveEffect<Gradient>(*Owner());
  // The gradient is multiplied with the text's own colour, so that must be white here. Left at
  // `main`, the top would be tinted twice: a channel of 0.5 would come out as 0.25.
  SetColor(platform::kWhite);
  const auto gradient = Owner()->GetOrAddComponent<Gradient>();
  // A vertical gradient runs from the bottom at 0 to the top at 1, which puts `GradientColor`
  // below and `main` above.
  gradient->SetEffectGradient({.color_keys = {{ParseColor(colors->GradientColor), 0}, {main, 1}},
                               .alpha_keys = {{1, 0}, {1, 1}}});
  gradient->SetGradientType(Gradient::Type::Vertical);
  gradient->SetBlendMode(Gradient::Blend::Multiply);
}

}  // namespace QVLib::UI
