#pragma once

#include <cstdint>

#include "platform/base/bytes.h"

namespace QVLib::Network {

template <class Integer>
platform::Bytes ToLittleEndian(Integer value) {
  platform::Bytes bytes(sizeof value, '\0');
  for (size_t i = 0; i < sizeof value; ++i) bytes[i] = static_cast<char>(value >> 8 * i);
  return bytes;
}

/// Of the first bytes, of which there must be enough.
template <class Integer>
Integer FromLittleEndian(platform::ByteView bytes) {
  uint64_t value = 0;
  for (size_t i = sizeof(Integer); i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return static_cast<Integer>(value);
}

}  // namespace QVLib::Network
