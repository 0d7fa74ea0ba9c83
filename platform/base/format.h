#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// A value that a text shows: a text, a number or a truth value. The same in every locale.
class FormatArg {
 public:
  FormatArg(std::string text) : text_(std::move(text)) {}
  FormatArg(std::string_view text) : text_(text) {}
  FormatArg(const char* text) : text_(text) {}
  FormatArg(char letter) : text_(1, letter) {}
  FormatArg(bool value) : text_(value ? "True" : "False") {}
  FormatArg(std::integral auto value) : text_(std::to_string(value)), is_number_(true) {}
  FormatArg(float value);
  FormatArg(double value);

  /// The plain form: "abc", "12", "0.1", "True".
  const std::string& Text() const { return text_; }

  /// A number in the shape of `pattern`; anything else in its plain form. In a pattern "0" is a
  /// digit that is always written and "#" one that is written when it matters, "." is the decimal
  /// point,
  /// "," groups thousands, and a closing "%" multiplies by 100. Halves round away from zero.
  /// Throws `std::invalid_argument` for a number and any other pattern.
  std::string Text(std::string_view pattern) const;

 private:
  std::string text_;
  bool is_number_ = false;
};

/// `FormatNumber(0.05f, "00.0%")` is "05.0%".
inline std::string FormatNumber(const FormatArg& number, std::string_view pattern) {
  return number.Text(pattern);
}

/// Fills the placeholders `{0}` and `{1:0.00}` of `format`; a doubled brace stands for one. A
/// placeholder that cannot be filled stays as it is.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

}  // namespace platform
