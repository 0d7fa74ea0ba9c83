#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/download/download_types.h"
#include "client/download/retry_pause.h"

namespace QVLib {

class DownloadGroup;

/// One file of a group.
struct DownloadEntity {
  /// Its owner.
  DownloadGroup* Group = nullptr;

  /// The bundle's own name, under which it is stored.
  std::string FileName;
  EDownloadStatus Status = EDownloadStatus::Pending;

  /// The times it could not be fetched from any mirror, or not be stored, or was not asked for
  /// since its last fetch, for this group or another, had failed a moment before.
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
  /// `Downloading`. Nothing but `ResumeGroup` replaces a `Stop`, waiting or made: a change asked
  /// meanwhile waits for the resume. A group whose pass has ended (`Success` or `Failure`) keeps
  /// that result until the downloader has reported or demoted it: a `Stop` waits for that and then
  /// holds it, and other changes are ignored.
  bool TransitionGroupStatus(EDownloadStatus newStatus);

  /// Makes the waiting change, if there is one.
  void FinishTransition();

  /// Undoes a `Stop`. One that has been made gives way to the change that it held back, one that
  /// came before it or while it waited, or else to `Pending`. One that still waits is undone as if
  /// it had never been asked: the change that it held back waits again, and otherwise none does and
  /// the group goes on with its files.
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
  bool HasEndedPass() const {
    return Status == EDownloadStatus::Success || Status == EDownloadStatus::Failure;
  }

  /// The scheduler's request to set it aside at the end of its file for a more urgent group, which
  /// never takes the place of a change that the game has asked for.
  void AskToYield();

  /// The index of the first entity that is not `Success`, and of the first that is `Pending`; the
  /// number of entities when there is none.
  size_t FirstUnfinished();
  size_t FirstPending();

  /// Where a pass begins: the first file that it lacks, but after a pass that began by retrying a
  /// file, the next that it lacks after that one, so that a file that no mirror has keeps none of
  /// the others waiting.
  size_t FirstToBegin();

  /// What the pass fetches after the entity at `CurrentEntityIndex`: the next that it has not
  /// tried, and, while its fetches store their files, also the next that failed before.
  size_t NextToFetch();

  /// Whether it is `Pending` after a failed pass, and its pause has not ended.
  bool IsAwaitingRetry() const {
    return Status == EDownloadStatus::Pending && m_RetryPause.IsRunning();
  }

  /// Whether a pass has failed since it last stored or found a file.
  bool HasFailedSinceProgress() const { return m_RetryPause.HasBegun(); }

  /// The entity at that index, counted as a look.
  DownloadEntity& Look(size_t index);

  bool m_bInStatusTransition = false;
  EDownloadStatus m_NextTransitionStatus = EDownloadStatus::Pending;
  // What a `Stop` holds back, waiting or made, for `ResumeGroup` to give back.
  std::optional<EDownloadStatus> m_HeldBackTransition;

  // Between the beginning of a pass over its files and its end: a group that is set aside or held
  // meanwhile goes on with the pass when it is taken up again, and does not begin another.
  bool m_bInPass = false;

  // Within a pass: its last fetch stored its file, so the mirrors serve again.
  bool m_bRetryingFailed = false;
  // The pass has stored a file that had failed: what else it lacks may come at the next step.
  bool m_bRecovered = false;
  // Within a pass: whether a file failed otherwise than for a pause of its own that ran, and when
  // the first of those pauses that it met ends.
  bool m_bFailedUnpaused = false;
  std::optional<float> m_FirstFilePauseEnd;
  size_t m_nNextBegin = 0;

  // The downloader no longer holds it, since it started anew.
  bool m_bDropped = false;

  // Under each name, as the bundle folder sees it, that the downloader lists it as waiting for: the
  // name, and its place in that name's list.
  std::vector<std::pair<std::string, size_t>> m_WaitedFor;

  // The two searches go on where they ended: a group may be restarted once for each of its files.
  size_t m_nFirstUnfinished = 0;
  size_t m_nFirstPending = 0;

  uint64_t m_nEntityLooks = 0;

  // Begun by each failed pass. A file that it lacked, stored or found present by any group, ends
  // it, and nothing else ends it early.
  RetryPause m_RetryPause;
};

}  // namespace QVLib
