/*
 * Turns the number of failures in a row into an end time, which IsRunning compares with the clock.
 */
#include "client/download/retry_pause.h"

#include <algorithm>
#include <cmath>

#include "platform/world/clock.h"

namespace QVLib {

void RetryPause::Begin() {
  constexpr float kLongest = 60;
  const float pause = std::min(kLongest, std::ldexp(1.0f, m_nDoublings));
  // Pauses run 1, 2, 4, 8, 16, 32 s; the seventh, 64, is cut to 60 and the count stays at 6.
  if (pause < kLongest) ++m_nDoublings;
  m_fEnd = platform::Clock::RealTime() + pause;
}

void RetryPause::BeginUntil(float end) {
  Begin();
  m_fEnd = std::min(m_fEnd, end);
}

void RetryPause::End() {
  m_nDoublings = 0;
  m_fEnd = 0;
}

bool RetryPause::IsRunning() const { return platform::Clock::RealTime() < m_fEnd; }

}  // namespace QVLib
