/*
 * Supplies two non-template helpers for mapping records to JSON.
 */
#include "platform/base/json_mapping.h"

#include "platform/base/text.h"

namespace platform::json_detail {

std::string_view TakeName(std::string_view& names) {
  const std::string_view name = names.substr(0, names.find(','));
  // The last name has no comma after it, so the minimum stops the cut at the end.
  names.remove_prefix(std::min(name.size() + 1, names.size()));
  return Trim(name);
}

Color ReadColor(const Json& json) {
  const auto color = ParseColor(json.AsString());
  if (!color) throw JsonError("expected a colour such as #rrggbb");
  return *color;
}

}  // namespace platform::json_detail
