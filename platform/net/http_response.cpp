/*
 * Finds headers whatever the case of the requested name, and reads the first byte position out of
 * Content-Range.
 */
#include "platform/net/http_response.h"

#include "platform/base/text.h"

namespace platform {

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  const auto found = headers.find(ToLower(name));
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

std::optional<uint64_t> HttpResponse::RangeStart() const {
  constexpr std::string_view kUnit = "bytes ";
  const std::string range = ToLower(Header("Content-Range").value_or(""));
  const size_t dash = range.find('-');
  if (!range.starts_with(kUnit) || dash == range.npos) return std::nullopt;
  // For "bytes 200-999/1000" the dash is at 9, so the 3 characters from 6 on give 200.
  return ParseInteger<uint64_t>(range.substr(kUnit.size(), dash - kUnit.size()));
}

}  // namespace platform
