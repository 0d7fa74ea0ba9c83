/*
 * Checks number patterns, composite formats with numbered arguments, and the strict reading of
 * integers, mostly as tables of input and expected text.
 */
#include "platform/base/format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/text.h"

namespace platform {
namespace {

TEST(Format, NumbersRoundHalvesAwayFromZero) {
  // 2.675f is stored slightly below 2.675 and must still give 2.68. A value that rounds to zero
  // loses its minus sign. A percent sign multiplies by 100, and "00" pads to two digits, so 0.05f
  // gives "05.0%".
  const std::tuple<FormatArg, const char*, const char*> cases[] = {
      {2.5f, "0", "3"},
      {-2.5, "0", "-3"},
      {0.125, "0.00", "0.13"},
      {2.675f, "0.00", "2.68"},
      {9.999, "0.00", "10.00"},
      {-0.001, "0.00", "0.00"},
      {0.05f, "00.0%", "05.0%"},
      {1, "00.0%", "100.0%"},
      {0.f, "00.0%", "00.0%"},
      {1e10f, "0", "10000000000"},
      {1234567, "#,##0", "1,234,567"},
      {1.5, "0.##", "1.5"},
      {NAN, "0.00", "NaN"},
      {"text", "0.00", "text"},
  };
  for (const auto& [number, pattern, expected] : cases) {
    EXPECT_EQ(FormatNumber(number, pattern), expected);
  }
}

TEST(Format, CompositeFillsWhatItCanAndKeepsTheRest) {
  const FormatArg args[] = {"1.1", 12.345, true};
  // Doubled braces become single ones, so "{{{0}}}" is a literal brace, the argument and another
  // brace. Items that cannot be filled stay as typed.
  const std::pair<const char*, const char*> cases[] = {
      {"v{0}: {1:0.00} MB {2}", "v1.1: 12.35 MB True"},
      {"{{0}} {{{0}}}", "{0} {1.1}"},
      {"{3} {x} {} {1:Q} {-1} {0} {", "{3} {x} {} {1:Q} {-1} 1.1 {"},
  };
  for (const auto& [format, expected] : cases) EXPECT_EQ(FormatComposite(format, args), expected);
}

TEST(Text, IntegersAreReadWholeOrNotAtAll) {
  EXPECT_EQ(ParseInteger<int>(" +12 "), 12);
  EXPECT_EQ(ParseInteger<int>("-2147483648"), INT32_MIN);
  // The last number is one above the largest int.
  for (const char* bad : {"", "+", "+-1", "1a", "1 2", "2147483648"}) {
    EXPECT_EQ(ParseInteger<int>(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace platform
