#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"

namespace QVLib::Network {

/// Either writes or reads a sequence of values. Integers are little-endian, but floating-point
/// numbers big-endian. Using it the other way round, or after `Close`, throws `std::logic_error`. A
/// read past the end, or of a negative count, throws `std::out_of_range` and consumes nothing.
class ByteBuffer {
 public:
  /// A writer.
  ByteBuffer() = default;

  /// A reader of `data`; without data, a writer.
  explicit ByteBuffer(std::optional<platform::Bytes> data);

  void WriteByte(uint8_t v);
  void WriteShort(uint16_t v);
  void WriteInt(int32_t v);
  void WriteLong(int64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);

  /// A 16-bit count, then the bytes. Throws `std::length_error` for more than 65,535.
  void WriteString(std::string_view v);

  /// The bytes alone, with no count.
  void WriteBytes(platform::ByteView v);

  uint8_t ReadByte();
  uint16_t ReadShort();
  int32_t ReadInt();
  int64_t ReadLong();
  float ReadFloat();
  double ReadDouble();
  std::string ReadString();

  /// A 32-bit count, then that many bytes: not the inverse of `WriteBytes`.
  platform::Bytes ReadBytes();

  /// All that has been written.
  platform::Bytes ToBytes() const;

  /// A writer holds nothing back, so this only checks that it is one.
  void Flush() const { Require(Role::Writer); }

  void Close();

 private:
  enum class Role { Writer, Reader, Closed };

  void Require(Role wanted) const;

  platform::ByteView Peek(size_t count) const;
  platform::ByteView Take(size_t count);

  template <class Count>
  platform::Bytes ReadCounted();

  platform::Bytes stream;
  size_t position = 0;
  Role role = Role::Writer;
};

}  // namespace QVLib::Network
