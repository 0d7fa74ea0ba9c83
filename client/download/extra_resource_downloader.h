#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/core/class_object_pool.h"
#include "client/core/qv_singleton.h"
#include "client/download/download_group.h"
#include "client/download/download_request.h"
#include "client/download/extra_download_manifest.h"
#include "client/download/retry_pause.h"
#include "platform/base/event.h"

namespace QVLib {

/// Fetches the bundles that did not ship with the application: those an asset needs when it is
/// asked for, and the rest of the manifest's as the default group. One file is fetched at a time,
/// for the most urgent group, and stored only whole and with the bundle config's digest. A group
/// that fails is retried without end, one priority lower each time, after a pause that grows while
/// it keeps failing. A retry asks the mirrors for one failed file, each in turn, and for the others
/// once that one has been stored, by this group or by another. A file that a mirror answered
/// without, or that storage refused, is not asked for again, by any group, until a pause of its own
/// has ended, so that it costs the mirrors as much however many groups lack it; a pass that failed
/// only for such files waits no longer than the first of their pauses.
///
/// Until it is initialised, nothing counts as missing. A callback may call anything here; one that
/// throws is an error line. Main thread only.
class ExtraResourceDownloader : public QVSingleton<ExtraResourceDownloader> {
 public:
  using Group = std::shared_ptr<DownloadGroup>;

  /// Indexed by `EDownloadPrority`, each in order of arrival.
  using GroupLists = std::array<std::deque<Group>, static_cast<size_t>(EDownloadPrority::Max)>;

  static constexpr const char* DEFAILT_EXTRA_DOWNLOAD_MANIFEST = "ExtraDownloadManifest.json";
  static constexpr const char* GROUPID_DEFAULT = "DefaultExtraDownload";

  /// In seconds. `OnUpdate` is not throttled by it.
  static constexpr float UPDATER_INTERVER_TIME = 0.2f;

  /// When off, a new group of that kind waits as `Stop` until it is resumed.
  bool AutoActiveDefaultDownloadGroupWhenCreate = true;
  bool AutoActiveOtherDownloadGroupWhenCreate = true;

  /// Reads the manifest, the downloaded one or else the packaged one, and queues its missing files
  /// at `Middle`. Does nothing while initialised.
  void Initialize(const ServerAddressGroup& serverAddresses);

  /// Drops every group unanswered and starts anew, with the same mirrors. A group that is fetching
  /// goes on until another needs its turn. Throws `std::logic_error` before the first `Initialize`.
  void LogicResetGame();

  /// Drops every group unanswered, and the file in flight.
  void Terminate();

  /// For the game logic to call every frame: reports the groups that have succeeded, demotes those
  /// that have failed, and gives the most urgent one its turn, unless it waits out its pause.
  void OnUpdate();

  bool IsInitialized() const { return m_bInitialized; }

  /// Of the best mirror; empty when there is none.
  std::string CurrentConfigUrl() const;
  std::string CurrentBundlesUrl() const;

  // What is missing:

  /// Whether the asset path, or any of them, still lacks a bundle. A no is remembered.
  bool ShouldDownloadFromNetwork(const std::string& filePath);
  bool ShouldDownloadFromNetworkMuti(const std::vector<std::string>& filePaths);

  /// Also answers the missing bundles, each once, and their size. When paths were examined and lack
  /// nothing, the size is 1.
  bool ShouldDownloadFromNetworkMuti(const std::vector<std::string>& filePaths,
                                     std::vector<std::string>& downloadFiles,
                                     int64_t& needDownloadSize);

  /// Of the path's missing bundles. Here as everywhere, one that the manifest lacks counts as 1.
  int64_t CalculateDownloadSize(const std::string& filePath) const;

  /// The manifest's first entry of that name, or null. Valid until the manifest is read again.
  const ResourceFile* GetDownloadResourceFile(const std::string& fileName,
                                              EResourceFileType fileType) const;

  bool IsFileExists(const DownloadEntity& entity) const;

  // Requests:

  /// Requests the path's missing bundles as a group whose id is the path.
  bool DownloadAsync(const std::string& filePath, ResDownloadFinishedCallback onDownloadFinishEvent,
                     std::any userData, EDownloadPrority downloadPrority,
                     ResDownloadProgressCallback onDownloadProgressEvent);

  /// Requests the missing bundles of several paths as one group. When there is nothing to fetch, it
  /// calls back at once and answers false. When a request of that id is under way, the finish
  /// callback joins it and the rest is ignored.
  ///
  /// Throws `std::out_of_range` for a priority that is no list, and `std::logic_error` before the
  /// first `Initialize`, or when it would have to queue a group after `Terminate`.
  bool DownloadMutiAsync(const std::string& groupId, const std::vector<std::string>& filePaths,
                         ResDownloadFinishedCallback onDownloadFinishEvent, std::any userData,
                         EDownloadPrority downloadPrority,
                         ResDownloadProgressCallback onDownloadProgressEvent);

  // Groups:

  const GroupLists& DownloadGroups() const { return m_DownloadGroupProrityArray; }

  /// The group that had its turn last, also when it has ended; null before the first.
  Group CurrentGroup() const { return m_CurrentGroup; }

  /// Null when the manifest listed nothing that was missing.
  Group DefaultDownloadGroup() const { return m_DefaultDownloadGroup; }

  /// The most urgent group of that id, or null.
  Group PeekInDownloadQueue(const std::string& groupId) const;

  /// Whether a request of that id is still unanswered. The default group is no request.
  bool IsExitInDownlodingQueue(const std::string& groupId) const;

  /// Hold a group as `Stop`, let it go on, or have it demoted and retried. A group that is fetching
  /// ends its file first; one resumed before that goes on as if it had not been held, and one
  /// resumed later goes on with its pass where it stopped, or is demoted if it was failed, before
  /// the hold or while it held. A hold lasts until the resume, whatever else is asked. One whose
  /// pass has ended is reported or demoted at the next step all the same, and a hold then holds
  /// what comes after. Null does nothing.
  void PauseDownloadGroup(const Group& group);
  void ResumeDownloadGroup(const Group& group);
  void FailureDownloadGroup(const Group& group);

  void StopDefaultDownloadGroup() { PauseDownloadGroup(m_DefaultDownloadGroup); }
  void ResumeDefaultDownloadGroup() { ResumeDownloadGroup(m_DefaultDownloadGroup); }

  /// How many times it has looked at a group listed as waiting for a file: the measure of that
  /// lookup's work that tests and benches weigh, since no machine's speed changes it.
  uint64_t WaitingLooks() const { return m_nWaitingLooks; }

  /// A listener outlasts `LogicResetGame` and `Terminate`.
  void RegisterDefaultDownloadProgressEvent(ResDownloadProgressCallback downloadProgressEvent);
  void UnRegisterDefaultDownloadProgressEvent(
      const ResDownloadProgressCallback& downloadProgressEvent);

 private:
  using Paths = std::span<const std::string>;

  void CheckMirrors() const;
  [[nodiscard]] GroupLists TakeGroups();
  void CollectDefaultGroup();
  void ForwardDefaultProgress(const std::string& groupId, int64_t downloadSize, int64_t totalSize);

  bool IsEnabled() const;
  int64_t SizeOf(const std::string& fileName) const;

  bool RequestGroup(std::string groupId, Paths filePaths, AsyncDownloadedCallback caller,
                    EDownloadPrority downloadPrority, ResDownloadProgressCallback onProgress);
  Group CollectGroup(const std::string& groupId, Paths filePaths) const;
  void AddCaller(DownloadGroup& group, AsyncDownloadedCallback caller);
  static void Answer(const AsyncDownloadedCallback& caller, const std::string& groupId);

  void AddDownloadGroupPrority(const Group& group, EDownloadPrority newPrority);
  void ChangeDownloadGroupPrority(const Group& group, EDownloadPrority newPrority);
  void OnDownloadGroupFailure(const Group& group, EDownloadPrority prority);
  void OnDownloadGroupSuccess(const Group& group);

  void GiveTurn(const Group& group);
  void ChangeDownloadGroup(const Group& newGroup);
  void TakeUpDownloadGroup(const Group& group);
  void BeginDownloadGroup(const Group& group);
  void ContinueDownloadGroup(const Group& group);
  void RunGroupFrom(const Group& group, size_t index);
  /// Whether the entity's file is now in flight; otherwise the entity has ended.
  bool BuildDownload(const Group& group, DownloadEntity& entity);
  void OnDownloadFileFinish(const Group& group, DownloadEntity& entity, bool bSuccess,
                            const platform::Bytes& data);
  /// Whether the group goes on with another file.
  bool MoveToNextDownloadEntity(const Group& group);
  void FinishDownloadGroup(const Group& group);
  /// The file is here now, for every group that lacks it.
  void OnFilePresent(const Group& group, DownloadEntity& entity, int64_t size);
  /// After a failed pass, under each name that it lacks.
  void ListAsWaiting(const Group& group);
  /// After a fetch that a mirror answered without the file, or whose file storage refused: no group
  /// asks the mirrors for it until the pause ends or the file is here.
  void PauseFetches(const DownloadEntity& entity);
  /// When that pause ends, while it runs.
  std::optional<float> FetchPauseEnd(const DownloadEntity& entity) const;
  void EndRetryPause(DownloadGroup& group);
  void FailMissingEntities(DownloadGroup& group);
  void AbortCurrentGroup();

  std::shared_ptr<ClassObjectPool<AsyncDownloadedCallback>> m_AsyncDownloadedCallbackClassPool;
  std::unordered_map<std::string, Group> m_LoadedDownloadGroupLookup;
  GroupLists m_DownloadGroupProrityArray;
  std::unordered_set<std::string> m_ResourceIntegrityFastLookup;
  // Nothing before the first `Initialize`.
  std::optional<ServerAddressGroup> m_ServerAddresses;
  Group m_CurrentGroup;
  // The files that groups wait for: under each name as the bundle folder sees it, the groups whose
  // last pass failed for want of it and that have stored nothing since, each with its listing's
  // place among the group's own. A file that arrives finds them at once, however many files and
  // groups there are.
  std::unordered_map<std::string, std::vector<std::pair<Group, size_t>>> m_GroupsWaitingFor;
  uint64_t m_nWaitingLooks = 0;
  // The files whose last fetch failed for want of the file, under their names as the bundle folder
  // sees them, until they are here.
  struct PausedFetch {
    RetryPause pause;
    // `m_nRecoveries` when the pause last began.
    unsigned recoveries = 0;
  };
  std::unordered_map<std::string, PausedFetch> m_PausedFetches;
  // How many times a file that had failed has been stored or found since the start: each time, the
  // mirrors serve again.
  unsigned m_nRecoveries = 0;
  bool m_bInitialized = false;
  // Tells whoever has called back that the groups were dropped meanwhile.
  unsigned m_nResets = 0;

  Group m_DefaultDownloadGroup;
  platform::Event<const std::string&, int64_t, int64_t> m_DefaultDownloadProgressCallback;
  std::unordered_map<std::string, ResourceFile> m_DefaultExtraReourceFileLookup;
  DownloadRequest m_CurrentDownloadRequest;
};

}  // namespace QVLib
