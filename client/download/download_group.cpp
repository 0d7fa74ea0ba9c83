#include "client/download/download_group.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/download/extra_download_manifest.h"
#include "platform/world/clock.h"

namespace QVLib {

using enum EDownloadStatus;

bool DownloadGroup::TransitionGroupStatus(EDownloadStatus newStatus) {
  if (Status != Downloading) {
    m_bInStatusTransition = false;
    m_HeldBackTransition.reset();
    Status = newStatus;
    return false;
  }
  if (!IsStopWaiting()) {
    m_HeldBackTransition.reset();
    if (newStatus == Stop && m_bInStatusTransition) m_HeldBackTransition = m_NextTransitionStatus;
    m_NextTransitionStatus = newStatus;
  } else if (newStatus != Stop) {
    m_HeldBackTransition = newStatus;
  }
  m_bInStatusTransition = true;
  return true;
}

void DownloadGroup::FinishTransition() {
  if (std::exchange(m_bInStatusTransition, false)) Status = m_NextTransitionStatus;
  m_HeldBackTransition.reset();
}

// A game may hold its downloads around each of its loading steps, in every frame: that must cost
// the group neither its place in the pass nor its pause after a failed one.
void DownloadGroup::ResumeGroup() {
  if (IsStopWaiting()) {
    m_bInStatusTransition = m_HeldBackTransition.has_value();
    m_NextTransitionStatus = m_HeldBackTransition.value_or(Pending);
    m_HeldBackTransition.reset();
  } else if (!m_bInStatusTransition && Status == Stop) {
    Status = Pending;
  }
}

bool DownloadGroup::IsStopWaiting() const {
  return m_bInStatusTransition && m_NextTransitionStatus == Stop;
}

void DownloadGroup::AddEntity(const std::string& fileName, int64_t rawFileSize) {
  Entities.push_back({.Group = this, .FileName = fileName, .RawFileSize = rawFileSize});
  AddFileSize(TotalFileSize, rawFileSize);
}

bool DownloadGroup::IsAwaitingRetry() const {
  return Status == Pending && platform::Clock::RealTime() < m_fRetryTime;
}

void DownloadGroup::PauseBeforeRetry() {
  constexpr float kLongestPause = 60;
  const float pause = std::min(kLongestPause, std::ldexp(1.0f, m_nRetryPauseDoublings));
  if (pause < kLongestPause) ++m_nRetryPauseDoublings;
  m_fRetryTime = platform::Clock::RealTime() + pause;
}

void DownloadGroup::ResetRetryPause() {
  m_nRetryPauseDoublings = 0;
  m_fRetryTime = 0;
}

size_t DownloadGroup::FirstUnfinished() {
  size_t& index = m_nFirstUnfinished;
  while (index < Entities.size() && Look(index).Status == Success) ++index;
  return index;
}

size_t DownloadGroup::FirstPending() {
  size_t& index = m_nFirstPending;
  while (index < Entities.size() && Look(index).Status != Pending) ++index;
  return index;
}

DownloadEntity& DownloadGroup::Look(size_t index) {
  ++m_nEntityLooks;
  return Entities[index];
}

}  // namespace QVLib
