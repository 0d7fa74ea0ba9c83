#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QVLib {

/// Derives a bundle key from a bundle version. Whoever else derives a key must get the same one, so
/// the constants never change. Anyone can repeat the draws: this is no source of secrets.
class ABRandomMaker {
 public:
  static constexpr std::string_view DECRYPT_KEY_DEFINE = "0123456789abcdef";
  static constexpr int DECRYPT_KEY_COUNT = 16;

  ABRandomMaker() = default;
  explicit ABRandomMaker(int32_t nSeed) { InitState(nSeed); }

  /// Only the low 16 bits of the seed count.
  void InitState(int32_t nSeed);

  /// From 0 to 65535.
  int32_t FastRand();

  /// From `min` up to, but without, `max`. When they are equal, that value, without a draw.
  int32_t FastRand(int32_t min, int32_t max);

  std::string GenDecryptKey();

 private:
  static constexpr uint32_t m_nConstantA = 1664525;
  static constexpr uint32_t m_nConstantB = 1013904223;
  static constexpr uint32_t m_nConstantM = 0xFFFF;

  static uint32_t Step(uint32_t state) { return state * m_nConstantA + m_nConstantB; }

  uint32_t m_nCurrentSeed = 1;
};

}  // namespace QVLib
