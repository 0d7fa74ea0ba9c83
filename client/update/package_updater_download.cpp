#include <fmt/core.h>

#include "client/core/qv_logger.h"
#include "client/update/package_updater.h"
#include "client/update/update_reports.h"
#include "platform/base/format.h"
#include "platform/device/application.h"

namespace ZR {
namespace {

using platform::HttpResponse;
using QVLib::QVLogger;
using QVLib::RetryRule;

constexpr int kWholeContent = 200;
constexpr int kPartialContent = 206;
constexpr const char* kEndedShort = "the answer ended before the package";

bool IsAcceptRanges(const HttpResponse& response) {
  return response.Header("Accept-Ranges") == "bytes";
}

}  // namespace

std::string PackageUpdater::CurrentPackageUrl() const {
  return m_ServerAddresses.GetServerUrl(QVLib::EServerAddressUrlType::Packages);
}

void PackageUpdater::StartDownloadPackageRes() {
  auto options =
      RetryRule::TryOptions(QVLib::JoinUrl(CurrentPackageUrl(), m_CurPackageFileEntity.FileName));
  QVLogger::Log("start download expension res: " + options.url);
  options.fragment_size = DOWNLOIAD_STREAM_FRAGMENT_SIZE;
  // A retry goes on from what the tries before it left, as a later start does: a cut costs only
  // what it cut off. The answer is checked against the range, and the whole file at the end.
  const uint64_t held = platform::FileSize(TempPath()).value_or(0);
  m_DownloadType = held > 0 ? EDownloadType::Resume : EDownloadType::Normal;
  if (m_DownloadType == EDownloadType::Resume) options.range_start = held;
  m_nAlreadyDownloadSize = options.range_start.value_or(0);
  m_Speed.OnRequestStart();
  EventArgs().TotalSize = PackageSize();

  const auto step = [this](auto handler) {
    return [this, handler](const auto&... arguments) {
      RunStep(EventId::GAME_CLIENT_UPDATE_ERR_DOWN, [&] { (this->*handler)(arguments...); });
    };
  };
  m_CurDownloadRequest = platform::HttpRequest::Send(
      std::move(options),
      {.on_fragment = step(&PackageUpdater::OnDownloadPackageResFragmentsFinish),
       .on_progress = step(&PackageUpdater::OnDownloadPackageResProgress),
       .on_complete = step(&PackageUpdater::OnDownloadPackageResFinish)});
  ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_BEGIN_DOWN);
}

// The file is opened only for an answer that fits it, so a try that brings nothing loses nothing.
bool PackageUpdater::OpenExpensionResStream(const HttpResponse& response) {
  if (m_PackageResTempStream) return true;
  if (response.status == kWholeContent) {
    m_nAlreadyDownloadSize = 0;
  } else if (response.status != kPartialContent ||
             response.RangeStart() != m_nAlreadyDownloadSize) {
    return false;
  }

  using Mode = platform::FileAppender::Mode;
  const bool fromStart = m_nAlreadyDownloadSize == 0;
  platform::CreateFolders(std::string(platform::ParentFolder(m_PackagePath)));
  RecordPackage();
  m_PackageResTempStream.emplace(TempPath(), fromStart ? Mode::Truncate : Mode::Keep);
  // The digest of what this start wrote goes on where the answer does, also after a cut.
  if (fromStart) {
    m_TempFileDigest.emplace();
    m_nDigestedSize = 0;
  } else if (m_nDigestedSize != m_nAlreadyDownloadSize) {
    m_TempFileDigest.reset();
  }
  return true;
}

void PackageUpdater::OnDownloadPackageResFragmentsFinish(const HttpResponse& response,
                                                         platform::ByteView bytes) {
  if (!OpenExpensionResStream(response)) {
    return OnDownloadPackageResFailure(response.reason, RetryRule::BlameOf(&response));
  }
  if (m_PackageResTempStream->Size() + bytes.size() > PackageSize()) {
    LogUnusableFile(m_CurPackageFileEntity.FileName, "it is longer than its manifest says");
    if (FetchWholeOnceMore(IsJoined(), "longer than its manifest says")) return;
    CloseExpensionResStream();
    RemoveTempPackageRes();
    return Fail(EventId::GAME_CLIENT_UPDATE_ERR_DOWN);
  }
  m_PackageResTempStream->Write(bytes);
  if (m_TempFileDigest) {
    m_TempFileDigest->Add(bytes);
    m_nDigestedSize += bytes.size();
  }
}

void PackageUpdater::OnDownloadPackageResProgress(uint64_t downloaded, uint64_t downloadLength) {
  EventArgs().NowSize = m_nAlreadyDownloadSize + downloaded;
  RaiseUpdateEvent(UpdateStatus::UPDATING);
  m_Speed.OnProgress(downloaded, downloadLength);
}

void PackageUpdater::OnDownloadPackageResFinish(const HttpResponse* response) {
  // A link that broke after the last byte leaves nothing to ask for; the MD5 will tell the rest.
  const bool whole = m_PackageResTempStream && m_PackageResTempStream->Size() == PackageSize();
  if (!whole && !(response && OpenExpensionResStream(*response))) {
    return OnDownloadPackageResFailure(RetryRule::Reason(response), RetryRule::BlameOf(response));
  }
  QVLogger::Log("download success");
  const ETempOrigin origin = IsJoined() ? ETempOrigin::JoinedAnswers : ETempOrigin::OneAnswer;
  CloseExpensionResStream();
  // Nothing longer than the package is ever written, so one that is not of its size is short. An
  // answer that announces no length ends with its connection, cut or not, so whatever told its
  // end, it was cut: the mirror's failure, and the next try goes on from what the file holds.
  if (!ValidateDownloadExpensionResSize()) {
    return OnDownloadPackageResFailure(kEndedShort, RetryRule::Blame::Mirror);
  }

  if (IsMiniPackage()) DataLogMain::OnDownloadFirstPackFinish();
  QVLogger::Log("download res " + m_CurPackageFileEntity.FileName + " finished");
  ReportUpdateStep(EventId::GAME_CLIENT_UPDATE_END_DOWN);
  PrepareProcessUnzip(origin);
}

// The start may be a stale copy (a proxy's, a mirror's in mid-sync) beneath the right rest; the
// whole then fails its check, and is fetched once more from its first byte, as a failed try of the
// file. Once a start: should that too end joined and wrong, the mirror joins a stale start every
// time, and the start ends as for a package that came whole and wrong, at twice the package.
bool PackageUpdater::FetchWholeOnceMore(bool joined, const std::string& reason) {
  if (!joined || std::exchange(m_bFetchedWholeAgain, true)) return false;
  CloseExpensionResStream();
  RemoveTempPackageRes();
  OnDownloadPackageResFailure("the joined package is " + reason, RetryRule::Blame::File);
  return true;
}

void PackageUpdater::OnDownloadPackageResFailure(const std::string& reason,
                                                 RetryRule::Blame blame) {
  const std::string& name = m_CurPackageFileEntity.FileName;
  QVLogger::LogError("download failure,abort request: " + reason);
  QVLogger::LogError(fmt::format("download newest res data fail: {0}. file:{1}/{2}", reason,
                                 CurrentPackageUrl(), name));

  const auto [next, failCount] = m_Retry.OnFailure(m_ServerAddresses, blame);
  if (next == RetryRule::Next::SameMirror) {
    QVLogger::LogError(fmt::format("tring again {0}: {1}. file:{2}/{3}", failCount, reason,
                                   CurrentPackageUrl(), name));
  } else if (next == RetryRule::Next::BackupMirror) {
    QVLogger::LogError(fmt::format("use backup url, tring again: {0}. file:{1}/{2}", reason,
                                   CurrentPackageUrl(), name));
  }
  CloseExpensionResStream();
  if (next == RetryRule::Next::GiveUp || !platform::Application::IsRunning()) {
    return Fail(EventId::GAME_CLIENT_UPDATE_ERR_DOWN);
  }
  StartDownloadPackageRes();
}

bool PackageUpdater::ValidateDownloadExpensionResSize() const {
  const uint64_t size = platform::FileSize(TempPath()).value_or(0);
  const bool matches = size == PackageSize();
  QVLogger::Log(fmt::format("验证扩展包,大小是否匹配服务器: {0}={1} -> {2} ",
                            platform::FormatArg(matches).Text(), size, PackageSize()));
  return matches;
}

// The request goes with it: no byte may arrive that has no file to go to.
void PackageUpdater::CloseExpensionResStream() {
  m_PackageResTempStream.reset();
  m_CurDownloadRequest = {};
}

void PackageUpdater::ResumeDownload() {
  auto options =
      RetryRule::TryOptions(QVLib::JoinUrl(CurrentPackageUrl(), m_CurPackageFileEntity.FileName));
  options.head_only = true;
  m_HeadRequest =
      platform::HttpRequest::Send(std::move(options), {.on_complete = OnHeadRequestFinish});
}

void PackageUpdater::OnHeadRequestFinish(const HttpResponse* response) {
  QVLogger::Log(response && IsAcceptRanges(*response)
                    ? "the mirror serves ranges"
                    : "the mirror does not say that it serves ranges");
}

void PackageUpdater::LogDownloadEvent(uint64_t downloadSize, uint64_t totalSize) {
  const uint64_t tenths = totalSize == 0 ? 0 : 10 * downloadSize / totalSize;
  ReportUpdateStep(
      static_cast<EventId>(static_cast<uint64_t>(EventId::GAME_CLIENT_UPDATE_BEGIN_DOWN) + tenths));
}

}  // namespace ZR
