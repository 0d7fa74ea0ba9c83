#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/core/data_log_main.h"
#include "client/download/retry_rule.h"
#include "client/update/download_speed_monitor.h"
#include "client/update/update_files.h"
#include "client/update/updating_event_args.h"
#include "client/update/zip_manager.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/net/http_request.h"

namespace ZR {

/// Applies one package: streams it into NAME.tmp, checks it, renames it to NAME, unzips it over the
/// download folder and deletes it. What an interrupted run leaves tells the next where to go on.
class PackageUpdater final : public IUnzipCallback,
                             public std::enable_shared_from_this<PackageUpdater> {
 public:
  /// How a request begins: from the first byte, or from what the ".tmp" holds.
  enum class EDownloadType { Normal, Resume };

  /// True when the package is applied; false after `ERROR_OCCUR`.
  using FinishCallback = std::function<void(bool success)>;

  static constexpr const char* TEMP_SUFFIX = ".tmp";
  static constexpr size_t DOWNLOIAD_STREAM_FRAGMENT_SIZE = 131072;

  /// To be owned by a `std::shared_ptr`.
  PackageUpdater(const QVLib::ServerAddressGroup& serverAddresses,
                 PackageFileEntity packageFileEntity, FinishCallback onFinishCallback);

  /// Looks at what earlier runs left. `HAVE_UPDATE`, the unzip of a package that is already here,
  /// or a failure and with it the callback, all come before this returns.
  void Start();

  /// The go-ahead, once `HAVE_UPDATE` has been handled. At any other time it does nothing.
  void StartUpdating();

  /// Stops without an event or the callback. An unzip that is running goes on to its usual end.
  void Terminate();

  /// `Terminate`, but a running unzip writes and reports nothing more, and leaves the package.
  void Abandon();

  /// The one exit; a failure raises `ERROR_OCCUR`.
  void OnFinishHandlePackageRes(bool bSuccess, bool callback);

  /// The update manager's record, and its event.
  static UpdatingEventArgs& EventArgs();
  static void InvokeEvent(const UpdatingEventArgs& args);

  std::string CurrentPackageUrl() const;
  bool ChangeToNextUrl() { return m_ServerAddresses.ChangeToNextAddress(); }

  /// Only asks the mirror whether it serves ranges, and logs the answer.
  void ResumeDownload();

  /// Tells the event log how many tenths are done.
  static void LogDownloadEvent(uint64_t downloadSize, uint64_t totalSize);

  /// In upper case; empty for a missing file.
  static std::string GenerateMD5(const std::string& strFilePath);

  /// Removes what the client itself left of a package other than `current` (none for any): its
  /// ".tmp", and its file while that is still the package. What it cannot remove is an error line,
  /// and is tried again by the next call. Answers whether the record names `current`.
  static bool RemoveSupersededPackage(const PackageFileEntity* current);

  bool OnPreUnzip(const platform::ZipEntry& entry) override;
  void OnPostUnzip(const platform::ZipEntry&) override {}
  void OnFinishedUnzip(bool success) override;
  void OnProgressUnzip(const platform::ZipEntry& entry, int nIndex) override;

 private:
  using EventId = DataLogMain::GameLogEventId;

  /// Runs a step that works on files; when the storage fails it, so does the update.
  void RunStep(EventId failureId, const std::function<void()>& step);
  void Fail(EventId failureId);
  static bool IsMiniPackage();
  uint64_t PackageSize() const { return m_CurPackageFileEntity.FileSize; }
  std::string TempPath() const { return m_PackagePath + TEMP_SUFFIX; }

  void OnPrepareFrame();
  bool ShouldResumeProcess();
  bool IsResumePackageComplete() const { return m_TempFilePosition >= PackageSize(); }
  bool ShouldUnzipExpensionRes() const { return platform::FileExists(m_PackagePath); }
  bool ShouldDownloadPackageRes();
  void Announce(uint64_t size);

  void StartDownloadPackageRes();
  bool OpenExpensionResStream(const platform::HttpResponse& response);
  void OnDownloadPackageResFragmentsFinish(const platform::HttpResponse& response,
                                           platform::ByteView bytes);
  void OnDownloadPackageResProgress(uint64_t downloaded, uint64_t downloadLength);
  void OnDownloadPackageResFinish(const platform::HttpResponse* response);
  void OnDownloadPackageResFailure(const std::string& reason, QVLib::RetryRule::Blame blame);
  /// For a package that fails its check: whether it is fetched once more from its first byte.
  bool FetchWholeOnceMore(bool joined, const std::string& reason);
  /// Whether the current answer goes on from what earlier ones left.
  bool IsJoined() const { return m_nAlreadyDownloadSize > 0; }
  bool ValidateDownloadExpensionResSize() const;
  void CloseExpensionResStream();
  static void OnHeadRequestFinish(const platform::HttpResponse* response);

  /// What the ".tmp" that is checked holds: what an earlier start left whole, one answer, or an
  /// answer that went on from what earlier ones left.
  enum class ETempOrigin { EarlierStart, OneAnswer, JoinedAnswers };
  void PrepareProcessUnzip(ETempOrigin origin);
  bool ValidateDownloadExpensionRes() const;
  void RenameTempPackageRes() const { platform::PublishFile(TempPath(), m_PackagePath); }
  void RemoveTempPackageRes();

  /// Notes the package before its first file is made, so that a later start can tell what to
  /// remove once it is no longer offered.
  void RecordPackage();
  void ForgetPackageRecord();
  void HandleUnzipExpensionRes();
  /// An entry's name, or a name that the package's manifest lists, that content may not have.
  std::optional<std::string> NameLikeAPart() const;
  bool UnzipHeldBackManifest();
  bool RemoveZipExpensionRes();
  void OnHandleUnzipError();

  const PackageFileEntity m_CurPackageFileEntity;
  std::string m_PackagePath;
  FinishCallback m_OnFinishCallback;
  bool m_bActivate = true;
  bool m_bAbandoned = false;
  bool m_bAwaitsGoAhead = false;
  bool m_bHeldBackManifest = false;
  bool m_bRecorded = false;

  QVLib::ServerAddressGroup m_ServerAddresses;
  QVLib::RetryRule m_Retry{QVLib::RetryRule::UPDATE_MAX_RETRY_NUM};
  platform::HttpRequest m_CurDownloadRequest;
  platform::HttpRequest m_HeadRequest;
  DownloadSpeedMonitor m_Speed;
  EDownloadType m_DownloadType = EDownloadType::Normal;
  // The length of the ".tmp" that an earlier run left.
  uint64_t m_TempFilePosition = 0;
  // Where in the package the current request starts.
  uint64_t m_nAlreadyDownloadSize = 0;
  // Set once this start has fetched a joined package that failed its check whole again.
  bool m_bFetchedWholeAgain = false;
  std::optional<platform::FileAppender> m_PackageResTempStream;
  // Kept up while this start writes the file from its first byte, across cuts, which spares one
  // long frame at the end: of `m_nDigestedSize` bytes.
  std::optional<platform::Md5> m_TempFileDigest;
  uint64_t m_nDigestedSize = 0;
};

}  // namespace ZR
