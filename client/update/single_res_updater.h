#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "client/download/retry_rule.h"
#include "client/update/update_files.h"
#include "client/update/updating_event_args.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/content/file_fetch.h"
#include "platform/net/http_request.h"

namespace ZR {

/// Fetches, one at a time, the files that the server's "UpdaterManifest.json" lists differently
/// from the local one, each written aside until it has proved whole. They are struck out of the
/// local manifest before the first is replaced, and recorded at the end; so files that a killed run
/// stored are fetched again, whatever the server offers by then.
class SingleResUpdater final : public std::enable_shared_from_this<SingleResUpdater> {
 public:
  /// `hasUpdate` says whether there were files to fetch.
  using FinishCallback = std::function<void(bool updateSuccess, bool hasUpdate)>;

  /// To be owned by a `std::shared_ptr`. The updater works on `serverAddresses` itself, and puts it
  /// back on the first mirror to try after each success.
  SingleResUpdater(std::shared_ptr<QVLib::ServerAddressGroup> serverAddresses,
                   FinishCallback onFinishCallback);

  /// Starts by asking for the server's manifest; all that follows comes in later frames.
  void LoadManifest();

  /// The go-ahead after `HAVE_UPDATE`. At any other time it does nothing.
  void StartDownloadUpdateRes();
  void StartUpdating() { StartDownloadUpdateRes(); }

  /// Saves what has been stored. No event and no callback follows.
  void Terminate();

  /// The one exit. Answers whether it is a success, which it is not when the local manifest cannot
  /// be saved.
  bool OnFinish(bool updateSuccess, bool hasUpdate, bool bCallback);

  /// The update manager's record, and its event, whose error code is always 0.
  static UpdatingEventArgs& EventArgs();
  static void InvokeEvent(const UpdatingEventArgs& args, int errorCode);

  /// Where a file of a manifest is stored; nothing when its name would lead outside its folder.
  static std::optional<std::string> TargetOf(const UpdateFileEntity& entity);

  /// Whether a manifest lists the file under a name that no update may store or keep, since it
  /// could be taken for a part. The records' names are passed by: no manifest stores them.
  static bool NamesAPart(const UpdateFileEntity& entity);

  std::string CurrentConfigUrl() const;
  std::string CurrentBundlesUrl() const;
  bool ChangeToNextUrl() { return m_ServerAddresses->ChangeToNextAddress(); }
  void ResetServerUrlConter() { m_ServerAddresses->ResetAddressCounter(); }

 private:
  /// A callback for the request that this updater owns; it keeps the updater alive while it runs.
  template <class... Arguments>
  std::function<void(Arguments...)> Bind(void (SingleResUpdater::*handler)(Arguments...)) {
    return [this, handler](Arguments... arguments) {
      (shared_from_this().get()->*handler)(arguments...);
    };
  }

  /// A 204 or a 304 counts as a success but does not bring the file.
  static bool BringsFile(const platform::HttpResponse* response, uint64_t bodySize);
  void OnFetchSuccess();

  void LoadServerManifest();
  void FinishLoadServerManifest(platform::HttpResponse* response);
  void RetryServerManifest(const std::string& reason, QVLib::RetryRule::Blame blame);
  void LoadLocalManifest();
  void OnFinishLoadLocalManifest(const platform::FileFetch& fetch);
  void HandleLocalManifestAfterLoad(std::string_view text);
  void CheckUpdate();
  std::deque<UpdateFileEntity> GetUpdateABList();
  void FailBeforeDownload();

  void LoadNextRes();
  std::string CurrentBaseUrl() const;
  void DownloadUpdateRes();
  void OpenCurFile();
  void OnDownloadFragment(const platform::HttpResponse& response, platform::ByteView fragment);
  void OnDownloadProgress(uint64_t downloaded, uint64_t downloadLength);
  void OnDownloadFinish(platform::HttpResponse* response);
  void RetryDownload(const std::string& reason, QVLib::RetryRule::Blame blame);
  void FinishDownloads(bool success);

  void StrikeOutChangedFiles() const;
  void RefreshLocalUpdateManifest(const UpdateFileEntity& serverEntity);
  bool SaveLocalUpdateManifest();

  std::shared_ptr<QVLib::ServerAddressGroup> m_ServerAddresses;
  QVLib::RetryRule m_Retry{QVLib::RetryRule::UPDATE_MAX_RETRY_NUM};
  platform::HttpRequest m_CurDownloadRequest;
  FinishCallback m_OnFinishCallback;
  bool m_bAwaitsGoAhead = false;
  bool m_bCloseDownload = false;

  std::optional<UpdaterManifest> m_ServerUpdateManifest;
  UpdaterManifest m_LocalUpdateManifest;
  // Positions in the local manifest's `Files`, by name.
  std::unordered_map<std::string, size_t> m_LocalUpdaterManifestDict;
  bool m_bLocalManifestModify = false;

  std::deque<UpdateFileEntity> _updateResList;
  UpdateFileEntity _curLoading;
  // The body of the current try, which takes the file's name only once it is whole and checked.
  std::optional<platform::FileReplacer> m_CurFile;
  platform::Md5 m_CurFileDigest;
  uint64_t m_nCurFileSize = 0;
  uint64_t m_NeedDownloadSize = 0;
  uint64_t m_nAlreadyDownloadSize = 0;
};

}  // namespace ZR
