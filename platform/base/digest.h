#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/bytes.h"

namespace platform {

/// An MD5 digest that is fed piece by piece. Digests are 32 lower-case hexadecimal digits.
class Md5 {
 public:
  Md5();

  void Add(ByteView bytes);

  /// The digest of what has been added so far.
  std::string Hex() const;

  static std::string Of(ByteView bytes);

  /// Throws `std::system_error` when the file cannot be read.
  static std::string OfFile(const std::string& path);

  /// Whether `expected` is a digest (of either case) and `bytes` have another. Any other text makes
  /// no claim about the bytes.
  static bool Contradicts(std::string_view expected, ByteView bytes);

  /// The same, of what has been added so far.
  bool Contradicts(std::string_view expected) const;

 private:
  std::unique_ptr<void, void (*)(void*)> context_;
};

uint32_t Crc32(ByteView bytes);

/// The standard alphabet, with padding and without line breaks.
std::string EncodeBase64(ByteView bytes);

/// White space is passed over. Nothing when `text` is malformed.
std::optional<Bytes> DecodeBase64(std::string_view text);

}  // namespace platform
