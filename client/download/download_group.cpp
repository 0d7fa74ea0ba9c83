#include "client/download/download_group.h"

#include <utility>

#include "client/download/extra_download_manifest.h"

namespace QVLib {

using enum EDownloadStatus;

bool DownloadGroup::TransitionGroupStatus(EDownloadStatus newStatus) {
  // A game may hold its groups around each step: a pass that ended inside the step must still be
  // reported or demoted, and another change would only repeat or erase its result.
  if (HasEndedPass()) {
    if (newStatus == Stop) {
      m_bInStatusTransition = true;
      m_NextTransitionStatus = Stop;
    }
    return true;
  }
  // A hold lasts until the resume, which makes what was asked meanwhile; a second hold keeps it.
  if (Status == Stop) {
    if (newStatus == Stop) return false;
    m_HeldBackTransition = newStatus;
    return true;
  }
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
  if (Status != Stop) m_HeldBackTransition.reset();
}

// A game may hold its downloads around each of its loading steps, in every frame: that must cost
// the group neither its place in the pass nor its pause after a failed one.
void DownloadGroup::ResumeGroup() {
  if (IsStopWaiting()) {
    m_bInStatusTransition = m_HeldBackTransition.has_value();
    m_NextTransitionStatus = m_HeldBackTransition.value_or(Pending);
    m_HeldBackTransition.reset();
  } else if (!m_bInStatusTransition && Status == Stop) {
    Status = m_HeldBackTransition.value_or(Pending);
    m_HeldBackTransition.reset();
  }
}

void DownloadGroup::AskToYield() {
  if (IsStopWaiting()) {
    if (!m_HeldBackTransition) m_HeldBackTransition = Pause;
  } else if (!m_bInStatusTransition) {
    TransitionGroupStatus(Pause);
  }
}

bool DownloadGroup::IsStopWaiting() const {
  return m_bInStatusTransition && m_NextTransitionStatus == Stop;
}

void DownloadGroup::AddEntity(const std::string& fileName, int64_t rawFileSize) {
  Entities.push_back({.Group = this, .FileName = fileName, .RawFileSize = rawFileSize});
  AddFileSize(TotalFileSize, rawFileSize);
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

size_t DownloadGroup::FirstToBegin() {
  size_t index = m_nNextBegin;
  while (index < Entities.size() && Look(index).Status == Success) ++index;
  if (index == Entities.size()) index = FirstUnfinished();
  const bool retries = index < Entities.size() && Entities[index].Status == Failure;
  m_nNextBegin = retries ? index + 1 : index;
  return index;
}

size_t DownloadGroup::NextToFetch() {
  if (!m_bRetryingFailed) return FirstPending();
  size_t index = static_cast<size_t>(CurrentEntityIndex) + 1;
  while (index < Entities.size() && Look(index).Status == Success) ++index;
  return index;
}

DownloadEntity& DownloadGroup::Look(size_t index) {
  ++m_nEntityLooks;
  return Entities[index];
}

}  // namespace QVLib
