#include "platform/base/digest.h"

#include <fmt/core.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <stdexcept>

#include "platform/base/files.h"
#include "platform/base/text.h"

namespace platform {
namespace {

const unsigned char* Unsigned(const char* bytes) {
  return reinterpret_cast<const unsigned char*>(bytes);
}

unsigned char* Unsigned(char* bytes) { return reinterpret_cast<unsigned char*>(bytes); }

EVP_MD_CTX* Context(const std::unique_ptr<void, void (*)(void*)>& context) {
  return static_cast<EVP_MD_CTX*>(context.get());
}

bool IsDigest(std::string_view text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdefABCDEF") == text.npos;
}

void Check(int result) {
  if (result != 1) throw std::runtime_error("MD5 is not available");
}

}  // namespace

Md5::Md5()
    : context_(EVP_MD_CTX_new(),
               [](void* context) { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context)); }) {
  Check(context_ && EVP_DigestInit_ex(Context(context_), EVP_md5(), nullptr));
}

void Md5::Add(ByteView bytes) {
  Check(EVP_DigestUpdate(Context(context_), bytes.data(), bytes.size()));
}

std::string Md5::Hex() const {
  const Md5 copy;
  unsigned char digest[16];
  Check(EVP_MD_CTX_copy_ex(Context(copy.context_), Context(context_)));
  Check(EVP_DigestFinal_ex(Context(copy.context_), digest, nullptr));
  std::string hex;
  for (const unsigned char byte : digest) hex += fmt::format("{:02x}", byte);
  return hex;
}

std::string Md5::Of(ByteView bytes) {
  Md5 digest;
  digest.Add(bytes);
  return digest.Hex();
}

std::string Md5::OfFile(const std::string& path) {
  Md5 digest;
  ReadFileInPieces(path, [&](ByteView piece) { digest.Add(piece); });
  return digest.Hex();
}

bool Md5::Contradicts(std::string_view expected, ByteView bytes) {
  return IsDigest(expected) && ToLower(expected) != Of(bytes);
}

bool Md5::Contradicts(std::string_view expected) const {
  return IsDigest(expected) && ToLower(expected) != Hex();
}

uint32_t Crc32(ByteView bytes) { return crc32_z(0, Unsigned(bytes.data()), bytes.size()); }

std::string EncodeBase64(ByteView bytes) {
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(Unsigned(text.data()), Unsigned(bytes.data()),
                              static_cast<int>(bytes.size())));
  return text;
}

std::optional<Bytes> DecodeBase64(std::string_view text) {
  std::string digits(text);
  std::erase_if(digits, [](char c) { return Trim({&c, 1}).empty(); });
  const size_t end = std::min(digits.find('='), digits.size());
  const size_t padding = digits.size() - end;
  if (digits.size() % 4 != 0 || padding > 2 || digits.find_first_not_of('=', end) != digits.npos) {
    return std::nullopt;
  }

  Bytes bytes(digits.size() / 4 * 3, '\0');
  const int count = EVP_DecodeBlock(Unsigned(bytes.data()), Unsigned(digits.data()),
                                    static_cast<int>(digits.size()));
  if (count != static_cast<int>(bytes.size())) return std::nullopt;
  // The decoder answers a zero byte for each padding character.
  bytes.resize(bytes.size() - padding);
  return bytes;
}

}  // namespace platform
