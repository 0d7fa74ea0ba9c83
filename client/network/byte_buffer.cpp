/*
 * Keeps all values in one byte string, appended to by a writer and walked by a position in a
 * reader. Each write ends in WriteBytes and each read in Peek, and these two check the role.
 * Values carry no type tag, so a reader must ask for them in the order in which they were written.
 */
#include "client/network/byte_buffer.h"

#include <bit>
#include <stdexcept>
#include <utility>

#include "client/network/little_endian.h"

namespace QVLib::Network {
namespace {

using platform::Bytes;
using platform::ByteView;

Bytes Reversed(ByteView bytes) { return {bytes.rbegin(), bytes.rend()}; }

}  // namespace

ByteBuffer::ByteBuffer(std::optional<Bytes> data) {
  // Without a value the buffer stays a writer; an empty but present one makes a reader with
  // nothing to read.
  if (!data) return;
  stream = std::move(*data);
  role = Role::Reader;
}

void ByteBuffer::WriteByte(uint8_t v) { WriteBytes(ToLittleEndian(v)); }

void ByteBuffer::WriteShort(uint16_t v) { WriteBytes(ToLittleEndian(v)); }

void ByteBuffer::WriteInt(int32_t v) { WriteBytes(ToLittleEndian(v)); }

void ByteBuffer::WriteLong(int64_t v) { WriteBytes(ToLittleEndian(v)); }

void ByteBuffer::WriteFloat(float v) {
  // Reversal makes it big-endian: 1.0f has the bits 0x3F800000 and is written as 3F 80 00 00.
  WriteBytes(Reversed(ToLittleEndian(std::bit_cast<uint32_t>(v))));
}

void ByteBuffer::WriteDouble(double v) {
  WriteBytes(Reversed(ToLittleEndian(std::bit_cast<uint64_t>(v))));
}

void ByteBuffer::WriteString(std::string_view v) {
  // Tested before the count is written, so a refused string leaves no partial output.
  if (!std::in_range<uint16_t>(v.size())) {
    throw std::length_error("ByteBuffer: a string holds at most 65535 bytes");
  }
  WriteShort(static_cast<uint16_t>(v.size()));
  WriteBytes(v);
}

void ByteBuffer::WriteBytes(ByteView v) {
  Require(Role::Writer);
  stream.append(v);
}

uint8_t ByteBuffer::ReadByte() { return FromLittleEndian<uint8_t>(Take(1)); }

uint16_t ByteBuffer::ReadShort() { return FromLittleEndian<uint16_t>(Take(2)); }

int32_t ByteBuffer::ReadInt() { return FromLittleEndian<int32_t>(Take(4)); }

int64_t ByteBuffer::ReadLong() { return FromLittleEndian<int64_t>(Take(8)); }

float ByteBuffer::ReadFloat() {
  return std::bit_cast<float>(FromLittleEndian<uint32_t>(Reversed(Take(4))));
}

double ByteBuffer::ReadDouble() {
  return std::bit_cast<double>(FromLittleEndian<uint64_t>(Reversed(Take(8))));
}

// Peeks at the count and takes count and body in one step, so a body cut short throws with the
// position still at the count. For a string of 3 bytes it takes 5 and drops the first 2.
template <class Count>
Bytes ByteBuffer::ReadCounted() {
  const int64_t count = FromLittleEndian<Count>(Peek(sizeof(Count)));
  if (count < 0) throw std::out_of_range("ByteBuffer: a negative count");
  return Bytes(Take(sizeof(Count) + static_cast<size_t>(count)).substr(sizeof(Count)));
}

std::string ByteBuffer::ReadString() { return ReadCounted<uint16_t>(); }

Bytes ByteBuffer::ReadBytes() { return ReadCounted<int32_t>(); }

Bytes ByteBuffer::ToBytes() const {
  Flush();
  return stream;
}

void ByteBuffer::Close() {
  Bytes().swap(stream);
  role = Role::Closed;
}

void ByteBuffer::Require(Role wanted) const {
  if (role == wanted) return;
  throw std::logic_error(wanted == Role::Writer ? "ByteBuffer: not open for writing"
                                                : "ByteBuffer: not open for reading");
}

ByteView ByteBuffer::Peek(size_t count) const {
  Require(Role::Reader);
  // Subtracts instead of adding to the position, so a huge count cannot wrap around. The position
  // never exceeds the size.
  if (count > stream.size() - position) throw std::out_of_range("ByteBuffer: a read past the end");
  return ByteView(stream).substr(position, count);
}

// The view points into the stream, so callers copy or decode it before Close.
ByteView ByteBuffer::Take(size_t count) {
  const ByteView bytes = Peek(count);
  position += count;
  return bytes;
}

}  // namespace QVLib::Network
