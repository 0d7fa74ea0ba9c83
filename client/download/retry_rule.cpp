/*
 * Counts the failures on the current mirror and, once they exceed the bound, moves the caller's
 * mirror group on or gives up.
 */
#include "client/download/retry_rule.h"

#include <utility>

namespace QVLib {

RetryRule::Verdict RetryRule::OnFailure(ServerAddressGroup& mirrors, Blame blame) {
  _fileBlamed = _fileBlamed || blame == Blame::File;
  _fileRefused = _fileRefused || blame == Blame::File;
  // With _maxRetryNum 3, the first four failures return 0 to 3 and stay; the fifth leaves the
  // mirror.
  if (_failCount <= _maxRetryNum) return {Next::SameMirror, _failCount++};
  // Marks the current mirror, so it must run before the move. One try blamed on the file spares
  // the mirror, and the flag is cleared for the next.
  if (!std::exchange(_fileBlamed, false)) mirrors.OnCurrentAddressFailed();
  if (mirrors.ChangeToNextAddress()) return {Next::BackupMirror, std::exchange(_failCount, 0)};
  return {Next::GiveUp, _failCount};
}

void RetryRule::OnSuccess(const ServerAddressGroup& mirrors) {
  Reset();
  mirrors.OnCurrentAddressServed();
}

platform::HttpOptions RetryRule::TryOptions(std::string url) {
  constexpr std::chrono::seconds kTimeOut(8);
  return {.url = std::move(url), .connect_timeout = kTimeOut, .request_timeout = kTimeOut};
}

std::string RetryRule::Reason(const platform::HttpResponse* response) {
  return response ? response->reason : "unknown";
}

RetryRule::Blame RetryRule::BlameOf(const platform::HttpResponse* response) {
  const bool clientError = response && response->status >= 400 && response->status <= 499;
  return clientError ? Blame::File : Blame::Mirror;
}

}  // namespace QVLib
