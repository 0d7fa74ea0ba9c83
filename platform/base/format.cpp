#include "platform/base/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/base/text.h"

namespace platform {
namespace {

// The shortest digits that read back as `value`. Rounding works on these, so that 2.675f counts as
// the half that its author wrote and not as the binary fraction just below it.
template <class Real>
std::string ShortestDigits(Real value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char digits[400];
  return {digits, std::to_chars(digits, std::end(digits), value, std::chars_format::fixed).ptr};
}

struct Pattern {
  size_t least_whole = 0;
  size_t least_decimals = 0;
  size_t most_decimals = 0;
  bool grouped = false;
  bool percent = false;
};

std::pair<std::string_view, std::string_view> SplitAtPoint(std::string_view number) {
  const size_t point = number.find('.');
  return {number.substr(0, point), point == number.npos ? "" : number.substr(point + 1)};
}

Pattern ParsePattern(std::string_view text) {
  const bool percent = text.ends_with('%');
  const auto [whole, decimals] = SplitAtPoint(text.substr(0, text.size() - percent));
  if (whole.find_first_not_of("0#,") != whole.npos ||
      decimals.find_first_not_of("0#") != decimals.npos) {
    throw std::invalid_argument("not a number pattern: " + std::string(text));
  }
  const size_t last_zero = decimals.rfind('0');
  return {.least_whole = static_cast<size_t>(std::count(whole.begin(), whole.end(), '0')),
          .least_decimals = last_zero == decimals.npos ? 0 : last_zero + 1,
          .most_decimals = decimals.size(),
          .grouped = whole.find(',') != whole.npos,
          .percent = percent};
}

// The digits of `number` times 10 to the power `shift`, rounded to a whole number.
std::string ScaleAndRound(std::string_view number, size_t shift) {
  const auto [whole, decimals] = SplitAtPoint(number);
  std::string digits = "0" + std::string(whole) + std::string(decimals);
  digits.resize(1 + whole.size() + shift + 1, '0');
  bool carry = digits.back() >= '5';
  digits.pop_back();
  for (auto digit = digits.rbegin(); carry; ++digit) {
    carry = *digit == '9';
    *digit = carry ? '0' : static_cast<char>(*digit + 1);
  }
  return digits.erase(0, digits.find_first_not_of('0'));
}

std::optional<std::string> FillPlaceholder(std::string_view body, std::span<const FormatArg> args) {
  const size_t colon = body.find(':');
  const auto index = ParseInteger<size_t>(body.substr(0, colon));
  if (!index || *index >= args.size()) return std::nullopt;
  try {
    return args[*index].Text(colon == body.npos ? "" : body.substr(colon + 1));
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace

FormatArg::FormatArg(float value)
    : text_(ShortestDigits(value)), is_number_(std::isfinite(value)) {}

FormatArg::FormatArg(double value)
    : text_(ShortestDigits(value)), is_number_(std::isfinite(value)) {}

std::string FormatArg::Text(std::string_view pattern_text) const {
  if (!is_number_ || pattern_text.empty()) return text_;
  const Pattern pattern = ParsePattern(pattern_text);
  const bool negative = text_.starts_with('-');

  std::string digits = ScaleAndRound(std::string_view(text_).substr(negative),
                                     pattern.most_decimals + (pattern.percent ? 2 : 0));
  const bool zero = digits.empty();
  const size_t width = pattern.least_whole + pattern.most_decimals;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');

  std::string whole = digits.substr(0, digits.size() - pattern.most_decimals);
  std::string decimals = digits.substr(whole.size());
  while (decimals.size() > pattern.least_decimals && decimals.back() == '0') decimals.pop_back();
  if (pattern.grouped) {
    for (size_t at = whole.size(); at > 3;) whole.insert(at -= 3, ",");
  }
  return (negative && !zero ? "-" : "") + whole + (decimals.empty() ? "" : ".") + decimals +
         (pattern.percent ? "%" : "");
}

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
  std::string result;
  while (!format.empty()) {
    if (format.starts_with("{{") || format.starts_with("}}")) {
      format.remove_prefix(1);
    } else if (format.starts_with('{')) {
      const size_t close = format.find('}');
      const auto filled =
          close == format.npos ? std::nullopt : FillPlaceholder(format.substr(1, close - 1), args);
      if (filled) {
        result += *filled;
        format.remove_prefix(close + 1);
        continue;
      }
    }
    result += format.front();
    format.remove_prefix(1);
  }
  return result;
}

}  // namespace platform
