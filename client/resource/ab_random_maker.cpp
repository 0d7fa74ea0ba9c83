/*
 * Runs a linear congruential generator modulo 2^32 and draws repeatable numbers and hexadecimal
 * keys from the upper half of its state.
 */
#include "client/resource/ab_random_maker.h"

#include <utility>

namespace QVLib {

void ABRandomMaker::InitState(int32_t nSeed) {
  m_nCurrentSeed = Step(static_cast<uint32_t>(nSeed) & m_nConstantM);
}

int32_t ABRandomMaker::FastRand() {
  const uint32_t state = std::exchange(m_nCurrentSeed, Step(m_nCurrentSeed));
  return static_cast<int32_t>((state >> 16) & m_nConstantM);
}

int32_t ABRandomMaker::FastRand(int32_t min, int32_t max) {
  if (min == max) return max;
  // The span is taken in 64 bits, since `max - min` can exceed an int32_t.
  return static_cast<int32_t>(min + FastRand() % (int64_t{max} - min));
}

std::string ABRandomMaker::GenDecryptKey() {
  std::string key(DECRYPT_KEY_COUNT, '\0');
  for (char& digit : key) digit = DECRYPT_KEY_DEFINE[FastRand() % DECRYPT_KEY_DEFINE.size()];
  return key;
}

}  // namespace QVLib
