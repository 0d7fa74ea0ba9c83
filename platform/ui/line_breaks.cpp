/*
 * Decides for each character whether a line may begin there. `FindLineBreaks` first judges each
 * pair of neighbours by fixed rules, then goes through the runs of Thai and adds the word starts
 * that libthai finds.
 */
#include "platform/ui/line_breaks.h"

#include <thai/thwbrk.h>

#include <algorithm>
#include <string>

#include "platform/base/immortal.h"

namespace platform {
namespace {

constexpr std::u32string_view kNeverFirst = U"!%),.:;?]}»’”…、。〉》」』】〕！％），．：；？～";
constexpr std::u32string_view kNeverLast = U"([{«‘“〈《「『【〔（";

struct ThaiDictionary {
  ThBrk* breaker = th_brk_new(nullptr);
};

bool IsThai(char32_t c) { return c >= 0x0e01 && c <= 0x0e5b; }

// Ideographs, kana, and their full-width punctuation.
bool IsWide(char32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x3ffff);
}

// The bans come first and win over all that follows. None is allowed before a space, so in a run
// of spaces the break comes after the last.
bool MayBreakBetween(char32_t before, char32_t after) {
  if (IsBreakingSpace(after) || kNeverFirst.find(after) != kNeverFirst.npos ||
      kNeverLast.find(before) != kNeverLast.npos) {
    return false;
  }
  // A hyphen before a digit holds, which keeps "-5" and "3-4" whole.
  if (before == '-') return after < '0' || after > '9';
  return IsBreakingSpace(before) || IsWide(before) || IsWide(after);
}

// Where the words of a Thai phrase begin, the first one aside.
std::vector<int> ThaiWordStarts(const std::wstring& phrase) {
  std::vector<int> starts(phrase.size());
  ThBrk* const breaker = Immortal<ThaiDictionary>().breaker;
  // Shrinks the list to the number found; without a dictionary it is empty and the phrase stays
  // unbroken.
  starts.resize(
      breaker ? th_brk_wc_find_breaks(breaker, phrase.c_str(), starts.data(), starts.size()) : 0);
  return starts;
}

}  // namespace

bool IsBreakingSpace(char32_t character) {
  return character == ' ' || character == U'\u200b' || character == U'\u3000';
}

std::vector<bool> FindLineBreaks(std::u32string_view text) {
  std::vector<bool> breaks(text.size());
  for (size_t i = 1; i < text.size(); ++i) breaks[i] = MayBreakBetween(text[i - 1], text[i]);

  for (auto at = text.begin(); (at = std::find_if(at, text.end(), IsThai)) != text.end();) {
    const auto end = std::find_if_not(at, text.end(), IsThai);
    for (const int start : ThaiWordStarts({at, end})) {
      // A start at the run's end is dropped, as it could index past the text.
      if (start < end - at) breaks[at - text.begin() + start] = true;
    }
    at = end;
  }
  return breaks;
}

}  // namespace platform
