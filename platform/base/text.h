#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/base/math.h"

namespace platform {

/// The pieces between separators, empty ones included; they point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// `text` without the white space at both ends.
std::string_view Trim(std::string_view text);

/// Only the letters A to Z change.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// The whole of `text` as an integer, with an optional sign and white space around it; nothing when
/// it is anything else or does not fit.
template <class Integer>
std::optional<Integer> ParseInteger(std::string_view text, int base = 10) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Integer value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// "#rrggbb" or "#rrggbbaa"; nothing when it is anything else.
std::optional<Color> ParseColor(std::string_view text);

/// A class's qualified name written with dots: "QVLib.UI.StyleText".
std::string DottedName(const std::type_info& type);

}  // namespace platform
