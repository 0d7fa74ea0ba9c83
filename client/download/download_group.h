#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/download/download_types.h"

namespace QVLib {

class DownloadGroup;

/// One file of a group.
struct DownloadEntity {
  /// Its owner.
  DownloadGroup* Group = nullptr;

  /// The bundle's own name, under which it is stored.
  std::string FileName;
  EDownloadStatus Status = EDownloadStatus::Pending;

  /// The times it could not be fetched from any mirror, or not be stored.
  int32_t FailureCounter = 0;

  /// From the manifest; 1 when that does not list the file.
  int64_t RawFileSize = 0;
};

/// One caller who waits for a group. A pooled record.
struct AsyncDownloadedCallback {
  ResDownloadFinishedCallback OnDownloadFinishedEvent;
  std::any UserData;

  void Reset() { *this = {}; }
};

/// The missing files of one request. The downloader fills and changes it; others may read it, also
/// after the downloader has dropped it.
class DownloadGroup {
 public:
  DownloadGroup() = default;
  DownloadGroup(const DownloadGroup&) = delete;
  DownloadGroup& operator=(const DownloadGroup&) = delete;

  /// Whether a change of status waits for the current file to end, and which.
  bool IsInStatusTransition() const { return m_bInStatusTransition; }
  void SetIsInStatusTransition(bool value) { m_bInStatusTransition = value; }
  EDownloadStatus NextTransitionStatus() const { return m_NextTransitionStatus; }
  void SetNextTransitionStatus(EDownloadStatus value) { m_NextTransitionStatus = value; }

  /// Changes the status, and answers whether the change has to wait, as it does while the group is
  /// `Downloading`. Nothing but `ResumeGroup` replaces a waiting `Stop`.
  bool TransitionGroupStatus(EDownloadStatus newStatus);

  /// Makes the waiting change, if there is one.
  void FinishTransition();

  /// Turns a `Stop` that has been made into `Pending`. A `Stop` that still waits is undone as if it
  /// had never been asked: the change that waited before it, or was asked while it waited, waits
  /// again, and otherwise none does and the group goes on with its files.
  void ResumeGroup();

  std::string GroupId;
  EDownloadStatus Status = EDownloadStatus::Pending;
  std::vector<DownloadEntity> Entities;

  /// The entity being fetched, or fetched last.
  int32_t CurrentEntityIndex = 0;
  std::vector<std::shared_ptr<AsyncDownloadedCallback>> CallbackList;
  int64_t TotalFileSize = 0;

  /// A fetched file counts with its real length, so this may pass `TotalFileSize`.
  int64_t TotalDownloadSize = 0;
  ResDownloadProgressCallback OnDownloadProgressEvent;

  /// The passes that ended with a file missing.
  int32_t FailureCounter = 0;

  /// How many times the downloader has looked at one of its entities in a search: the measure of
  /// the scheduler's work that tests and benches weigh, since no machine's speed changes it.
  uint64_t EntityLooks() const { return m_nEntityLooks; }

 private:
  friend class ExtraResourceDownloader;

  void AddEntity(const std::string& fileName, int64_t rawFileSize);
  bool IsStopWaiting() const;

  /// The index of the first entity that is not `Success`, and of the first that is `Pending`; the
  /// number of entities when there is none.
  size_t FirstUnfinished();
  size_t FirstPending();

  /// After a failed pass. A file that no mirror has, or that storage refuses, would otherwise be
  /// asked for again in every frame, by every client at once: the pause doubles from 1 s to 60 s
  /// with each failed pass in a row, on the unscaled clock.
  void PauseBeforeRetry();

  /// For a file that it lacked, stored or found present by any group: the pause is over, and the
  /// next is the first again. Nothing else ends a pause early.
  void ResetRetryPause();

  /// Whether it is `Pending` after a failed pass, and its pause has not ended.
  bool IsAwaitingRetry() const;

  /// Whether a pass has failed since it last stored or found a file.
  bool HasFailedSinceProgress() const { return m_nRetryPauseDoublings > 0; }

  /// The entity at that index, counted as a look.
  DownloadEntity& Look(size_t index);

  bool m_bInStatusTransition = false;
  EDownloadStatus m_NextTransitionStatus = EDownloadStatus::Pending;
  // What a waiting `Stop` holds back, for `ResumeGroup` to let wait again.
  std::optional<EDownloadStatus> m_HeldBackTransition;

  // Between the beginning of a pass over its files and its end: a group that is set aside or held
  // meanwhile goes on with the pass when it is taken up again, and does not begin another.
  bool m_bInPass = false;

  // The names, as the bundle folder sees them, under which the downloader lists it as waiting for
  // a file.
  std::vector<std::string> m_WaitedForNames;

  // The two searches go on where they ended: a group may be restarted once for each of its files.
  size_t m_nFirstUnfinished = 0;
  size_t m_nFirstPending = 0;

  uint64_t m_nEntityLooks = 0;

  int32_t m_nRetryPauseDoublings = 0;
  // Of the unscaled clock.
  float m_fRetryTime = 0;
};

}  // namespace QVLib
