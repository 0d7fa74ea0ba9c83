#include "client/download/download_group.h"

#include <utility>

#include "client/download/extra_download_manifest.h"

namespace QVLib {

using enum EDownloadStatus;

bool DownloadGroup::TransitionGroupStatus(EDownloadStatus newStatus) {
  if (Status != Downloading) {
    m_bInStatusTransition = false;
    Status = newStatus;
    return false;
  }
  if (!IsStopWaiting()) m_NextTransitionStatus = newStatus;
  m_bInStatusTransition = true;
  return true;
}

void DownloadGroup::FinishTransition() {
  if (std::exchange(m_bInStatusTransition, false)) Status = m_NextTransitionStatus;
}

void DownloadGroup::ResumeGroup() {
  if (IsStopWaiting()) {
    m_NextTransitionStatus = Pending;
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

size_t DownloadGroup::FirstUnfinished() {
  size_t& index = m_nFirstUnfinished;
  while (index < Entities.size() && Entities[index].Status == Success) ++index;
  return index;
}

size_t DownloadGroup::FirstPending() {
  size_t& index = m_nFirstPending;
  while (index < Entities.size() && Entities[index].Status != Pending) ++index;
  return index;
}

}  // namespace QVLib
