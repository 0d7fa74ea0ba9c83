/*
 * Splits, trims, recases and parses short texts, and writes type names with dots. Letters are
 * compared with fixed ranges, so no locale plays a part.
 */
#include "platform/base/text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

std::string ShiftLetters(std::string_view text, char from, char to) {
  std::string result(text);
  for (char& c : result) {
    if (c >= from && c < from + 26) c = static_cast<char>(c - from + to);
  }
  return result;
}

}  // namespace

// Gives one piece more than there are separators: "a,,b" yields "a", "" and "b", and empty text
// yields one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
    pieces.push_back(text.substr(0, end));
  }
  pieces.push_back(text);
  return pieces;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string ToLower(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }

std::string ToUpper(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

std::optional<Color> ParseColor(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  const auto digits = ParseInteger<uint32_t>(text.substr(1), 16);
  if (!digits) return std::nullopt;
  // Six digits move up a byte to make room for full alpha: #102030 becomes 0x102030ff. The byte
  // parameters below then keep the low eight bits of each shift.
  const uint32_t rgba = text.size() == 7 ? *digits << 8 | 0xff : *digits;
  return Color::FromBytes(rgba >> 24, rgba >> 16, rgba >> 8, rgba);
}

std::string DottedName(const std::type_info& type) {
  // The demangler allocates with malloc, hence `free`; on failure it returns null and the raw name
  // is used.
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
  std::string name = demangled ? demangled.get() : type.name();
  for (size_t at; (at = name.find("::")) != name.npos;) name.replace(at, 2, ".");
  return name;
}

}  // namespace platform
