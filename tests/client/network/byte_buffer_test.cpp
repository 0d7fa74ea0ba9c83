/*
 * Pins the byte layout of ByteBuffer by writing values, comparing raw bytes and reading them back
 * in the same order. A buffer either writes or reads, depending on how it was constructed, and a
 * call for the other mode throws.
 */
#include "client/network/byte_buffer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using QVLib::Network::ByteBuffer;

TEST(ByteBuffer, IntegersAreLittleEndianAndFloatsBigEndian) {
  ByteBuffer writer(std::nullopt);
  writer.WriteFloat(1);
  writer.WriteInt(1);
  writer.WriteString("abc");
  writer.WriteByte(0xFE);
  writer.WriteShort(0x8001);
  writer.WriteLong(-2);
  writer.WriteDouble(-2);
  writer.WriteInt(2);
  writer.WriteBytes("xy");
  ASSERT_EQ(writer.ToBytes(),
            "\x3F\x80\0\0"
            "\x01\0\0\0"
            "\x03\0abc"
            "\xFE"
            "\x01\x80"
            "\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
            "\xC0\0\0\0\0\0\0\0"
            "\x02\0\0\0xy"s);

  ByteBuffer reader(writer.ToBytes());
  EXPECT_EQ(reader.ReadFloat(), 1);
  EXPECT_EQ(reader.ReadInt(), 1);
  EXPECT_EQ(reader.ReadString(), "abc");
  EXPECT_EQ(reader.ReadByte(), 0xFE);
  EXPECT_EQ(reader.ReadShort(), 0x8001);
  EXPECT_EQ(reader.ReadLong(), -2);
  EXPECT_EQ(reader.ReadDouble(), -2);
  EXPECT_EQ(reader.ReadBytes(), "xy");
  EXPECT_THROW(reader.ReadByte(), std::out_of_range);
}

TEST(ByteBuffer, RefusesWhatTheFormatCannotHoldAndChangesNothing) {
  ByteBuffer writer;
  // The length prefix of a string is two bytes, so 65535 is the longest. The refused call must
  // write nothing, or the ReadString below would meet its remains first.
  EXPECT_THROW(writer.WriteString(std::string(65536, 'x')), std::length_error);
  writer.WriteString(std::string(65535, 'x'));
  EXPECT_EQ(ByteBuffer(writer.ToBytes()).ReadString().size(), 65535);

  // Length -1, length INT_MAX, three bytes promised with two present, and a length cut short.
  // ReadByte then returns the first byte, so a failed read must not move the position.
  for (const auto& bytes : {"\xFF\xFF\xFF\xFF"s, "\xFF\xFF\xFF\x7F"s, "\x03\0\0\0xy"s, "\x01\0"s}) {
    ByteBuffer reader(bytes);
    EXPECT_THROW(reader.ReadBytes(), std::out_of_range);
    EXPECT_EQ(reader.ReadByte(), static_cast<uint8_t>(bytes[0]));
  }

  EXPECT_THROW(ByteBuffer("").WriteByte(0), std::logic_error);
  EXPECT_THROW(writer.ReadByte(), std::logic_error);
  writer.Close();
  EXPECT_THROW(writer.ToBytes(), std::logic_error);
}

}  // namespace
