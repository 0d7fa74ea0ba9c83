#include "platform/base/json_mapping.h"

#include "platform/base/text.h"

namespace platform::json_detail {

std::string_view TakeName(std::string_view& names) {
  const std::string_view name = names.substr(0, names.find(','));
  names.remove_prefix(std::min(name.size() + 1, names.size()));
  return Trim(name);
}

Color ReadColor(const Json& json) {
  std::string text = json.AsString();
  if (text.size() == 7) text += "ff";
  const auto rgba = text.size() == 9 && text[0] == '#' ? ParseInteger<uint32_t>(text.substr(1), 16)
                                                       : std::nullopt;
  if (!rgba) throw JsonError("expected a colour such as #rrggbb");
  return Color::FromBytes(*rgba >> 24, *rgba >> 16, *rgba >> 8, *rgba);
}

}  // namespace platform::json_detail
