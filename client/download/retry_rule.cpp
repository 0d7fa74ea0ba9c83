#include "client/download/retry_rule.h"

#include <utility>

namespace QVLib {

RetryRule::Verdict RetryRule::OnFailure(ServerAddressGroup& mirrors) {
  if (_failCount <= _maxRetryNum) return {Next::SameMirror, _failCount++};
  mirrors.OnCurrentAddressFailed();
  if (mirrors.ChangeToNextAddress()) return {Next::BackupMirror, std::exchange(_failCount, 0)};
  return {Next::GiveUp, _failCount};
}

void RetryRule::OnSuccess(const ServerAddressGroup& mirrors) {
  _failCount = 0;
  mirrors.OnCurrentAddressServed();
}

platform::HttpOptions RetryRule::TryOptions(std::string url) {
  constexpr std::chrono::seconds kTimeOut(8);
  return {.url = std::move(url), .connect_timeout = kTimeOut, .request_timeout = kTimeOut};
}

std::string RetryRule::Reason(const platform::HttpResponse* response) {
  return response ? response->reason : "unknown";
}

}  // namespace QVLib
