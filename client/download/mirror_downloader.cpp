/*
 * Fetches one file at a time over HTTP and works through a list of mirrors until one serves it.
 * Start stores what the fetch needs and calls Send; FinishDownload judges the answer and passes it
 * to Report or to FailTry, which lets m_Retry choose between another Send and giving up. The URL
 * is rebuilt from the group's current mirror at each use, so moving the group on is enough to
 * redirect the next try.
 */
#include "client/download/mirror_downloader.h"

#include <fmt/core.h>

#include <utility>

#include "client/core/qv_logger.h"
#include "platform/base/digest.h"

namespace QVLib {

std::string MirrorDownloader::CurrentUrl() const {
  return JoinUrl(m_ServerAddresses.GetServerUrl(m_UrlType), m_FileName);
}

void MirrorDownloader::Start(const ServerAddressGroup& addressGroup, EServerAddressUrlType urlType,
                             std::string fileName, ExpectedBody expected, FinishCallback callback,
                             ProgressCallback onProgress) {
  // Gives this fetch a position of its own, so failing over does not move the caller's group.
  m_ServerAddresses.Clone(addressGroup);
  m_Retry.Reset();
  m_UrlType = urlType;
  m_FileName = std::move(fileName);
  m_Expected = std::move(expected);
  OnDownloadFinish = std::move(callback);
  Send(std::move(onProgress));
}

void MirrorDownloader::Send(ProgressCallback onProgress) {
  auto options = RetryRule::TryOptions(CurrentUrl());
  options.body_limit = m_Expected.SizeLimit;
  m_CurDownloadRequest = platform::HttpRequest::Send(
      std::move(options), {.on_progress = std::move(onProgress),
                           .on_complete = [this](auto* response) { FinishDownload(response); }});
}

void MirrorDownloader::FinishDownload(const platform::HttpResponse* response) {
  if (!response || !response->IsSuccess()) {
    FailTry(RetryRule::Reason(response), RetryRule::BlameOf(response));
  } else if (platform::Md5::Contradicts(m_Expected.MD5, response->body)) {
    // Blaming the file keeps a mirror that did answer from being marked as failed.
    FailTry(RetryRule::WRONG_MD5_REASON, RetryRule::Blame::File);
  } else if (m_Expected.NonEmpty && response->body.empty()) {
    FailTry(RetryRule::EMPTY_BODY_REASON, RetryRule::Blame::File);
  } else {
    // Must come before Report, whose callback may start another file or destroy this object.
    m_Retry.OnSuccess(m_ServerAddresses);
    Report(true, response->body);
  }
}

void MirrorDownloader::FailTry(const std::string& reason, RetryRule::Blame blame) {
  // Logged before OnFailure, which may move the group on, so the URL is still the one that failed.
  QVLogger::LogError(
      fmt::format("<color=red>Download file fail: {0}, url={1}</color>", reason, CurrentUrl()));
  const RetryRule::Verdict verdict = m_Retry.OnFailure(m_ServerAddresses, blame);
  switch (verdict.next) {
    case RetryRule::Next::SameMirror:
      QVLogger::LogError(fmt::format("<color=white>tring again {0}: {1}, url={2}</color>",
                                     verdict.failCount, reason, CurrentUrl()));
      return Redownload();
    case RetryRule::Next::BackupMirror:
      // The reason belongs to the mirror just left, while the URL is already the next one's.
      QVLogger::LogError(fmt::format(
          "<color=white>use backup url tring again: {0}, url={1}</color>, ", reason, CurrentUrl()));
      return Redownload();
    case RetryRule::Next::GiveUp:
      return Report(false, {});
  }
}

void MirrorDownloader::Report(bool success, const platform::Bytes& data) {
  // A copy, since it may start the next file or destroy this object.
  if (const FinishCallback callback = OnDownloadFinish) callback(success, data);
}

}  // namespace QVLib
