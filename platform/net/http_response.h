#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"

namespace platform {

/// The last answer to a request, after any redirects.
struct HttpResponse {
  int status = 0;

  /// The server's reason text, or the status in digits when it gave none.
  std::string reason;

  /// By name in lower case.
  std::map<std::string, std::string> headers;

  /// Empty when the request was streamed or the status is no success.
  Bytes body;

  bool IsSuccess() const { return (status >= 200 && status <= 299) || status == 304; }

  /// `name` may be of either case.
  std::optional<std::string> Header(std::string_view name) const;

  /// The first byte that "Content-Range" names; nothing when it is missing or malformed.
  std::optional<uint64_t> RangeStart() const;
};

}  // namespace platform
