/*
 * Builds binary record streams by hand and hands them to NrbfDocument. Small helpers return the
 * bytes of a number, a text or a record, and Stream puts a header before them and an end record
 * after them. The tests then read values through the root, or expect the constructor itself to
 * throw with a fitting message.
 */
#include "platform/content/nrbf.h"

#include <gmock/gmock.h>

#include <climits>

namespace platform {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Lowest byte first: Int(-42) is D6 FF FF FF.
Bytes Int(int32_t value) {
  return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}
// The length takes a single byte here, which holds only for texts under 128 bytes.
Bytes Text(const std::string& text) { return char(text.size()) + text; }
Bytes Array(int id, int length) { return "\x10" + Int(id) + Int(length); }
Bytes Reference(int id) { return "\x09" + Int(id); }
Bytes Nulls(int count) { return "\x0E" + Int(count); }

/// The root is object 1.
Bytes Stream(const Bytes& records) {
  // The zero is a char on purpose: as a string literal it would end at once and add nothing.
  return '\0' + Int(1) + Int(-1) + Int(1) + Int(0) + records + "\x0B";
}

/// Arrays 1 to `depth`, each holding the next: in place, or by reference with the innermost first.
Bytes Nest(int depth, bool in_place) {
  Bytes records = in_place ? "" : Array(depth, 0);
  for (int i = 1; i < depth; ++i) {
    // Nest(3, false) gives the empty array 3, then 2 referring to 3, then 1 referring to 2.
    records += in_place ? Array(i, 1) : Array(depth - i, 1) + Reference(depth - i + 1);
  }
  return in_place ? records + Array(depth, 0) : records;
}

TEST(Nrbf, ValuesOfEveryWidthArePassedOver) {
  // A boolean, a three-byte character, a decimal, a double, a 2 by 1 array of shorts with lower
  // bounds, an array of bytes, and a boxed integer.
  const Bytes stream =
      Stream("\x0C" + Int(9) + Text("Lib, Version=1") + "\x05" + Int(1) + Text("C") + Int(7) +
             Text("a") + Text("b") + Text("c") + Text("d") + Text("e") + Text("f") + Text("g") +
             "\0\0\0\0\2\7\2"s + "\1\3\5\6\2" + Int(9) + "\1" + "英" + Text("1.5") + Bytes(8, 'x') +
             "\x07" + Int(2) + "\5" + Int(2) + Int(2) + Int(1) + Int(5) + Int(5) + "\0\7"s +
             "xxyy" + "\x0F" + Int(3) + Int(2) + "\2" + "xy" + "\x08\x08" + Int(-42));
  const NrbfDocument document(stream);
  // The library is stored with its version but matched by its name, and by the whole name.
  EXPECT_TRUE(document.Root().IsInstanceOf("C", "Lib"));
  EXPECT_FALSE(document.Root().IsInstanceOf("C", "Li"));
  // A value of the wrong width anywhere before this one would shift the bytes and spoil the
  // integer.
  EXPECT_EQ(document.Root().Member("g").AsInt32(), -42);
  EXPECT_THROW(document.Root().Member("g").AsText(), NrbfError);
  EXPECT_THROW(document.Root().Member("h"), NrbfError);
  EXPECT_THROW(document.Root().Member("f").Elements(3), NrbfError);
}

TEST(Nrbf, AHugeRunOfNullsIsNeverSpreadOut) {
  // The text and the run fill the array exactly: 1 + (INT_MAX - 1). Keeping an entry for each null
  // would take over two billion of them.
  const Bytes stream = Stream(Array(1, INT_MAX) + "\x06" + Int(2) + Text("a") + Nulls(INT_MAX - 1));
  const NrbfDocument document(stream);
  const auto elements = document.Root().Elements(3);
  ASSERT_EQ(elements.size(), 3);
  EXPECT_EQ(elements[0].AsText(), "a");
  EXPECT_TRUE(elements[2].IsNull());
  EXPECT_THROW(document.Root().Elements(INT_MAX), NrbfError);
  EXPECT_THROW(document.Root().Elements(-1), NrbfError);
}

TEST(Nrbf, HostileStreamsAreRefused) {
  // Each case names words from the expected message, so a stream that is refused for another
  // reason still fails the test. The sides of 1 << 16 multiply to 2^32 elements, more than 32 bits
  // can count.
  const std::pair<Bytes, const char*> cases[] = {
      {"\x06" + Int(1) + "\xFF\xFF\xFF\xFF\x07", "cut short"},
      {"\x06" + Int(1) + "\xFF\xFF\xFF\xFF\xFF\x01", "does not end"},
      {"\x0F" + Int(1) + Int(INT_MAX) + "\x09", "cut short"},
      {"\x04" + Int(1) + Text("C") + Int(INT_MAX), "cut short"},
      {"\x07" + Int(1) + "\2" + Int(2) + Int(1 << 16) + Int(1 << 16), "too long"},
      {Array(1, -1), "negative"},
      {Array(1, 2) + Nulls(3), "does not fit"},
      {"\x04" + Int(1) + Text("C") + Int(1) + Text("a") + "\2" + Nulls(2), "outside an array"},
      {"\x01" + Int(1) + Int(7), "before it is declared"},
      {Array(1, 0) + Array(1, 0), "same id"},
      {Array(2, 0), "leads nowhere"},
      {Array(1, 1) + Reference(7), "leads nowhere"},
      {Array(1, 1) + Reference(2) + Array(2, 1) + Reference(1), "circular"},
      {Nest(100'000, true), "too deeply"},
      {Nest(65, false), "too deeply"},
      {"\x15" + Int(1), "unknown"},
  };
  for (const auto& hostile : cases) {
    const Bytes stream = Stream(hostile.first);
    EXPECT_THAT([&] { NrbfDocument document(stream); },
                ThrowsMessage<NrbfError>(HasSubstr(hostile.second)));
  }
  // The deepest nesting that passes is 64, one less than the case refused above.
  for (const bool in_place : {true, false}) {
    EXPECT_NO_THROW(NrbfDocument(Stream(Nest(64, in_place))));
  }
}

}  // namespace
}  // namespace platform
