#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/json_mapping.h"
#include "platform/base/text.h"

namespace QVLib {

/// JSON to and from records that list their fields with `PLATFORM_JSON_FIELDS`.
class JsonHelper {
 public:
  template <class T>
  static std::string Serialize(const T& obj, bool prettyPrint = false) {
    return platform::ToJson(obj).Text(prettyPrint);
  }

  /// Nothing for a blank text and for "null". Throws `platform::JsonError` for a text that is
  /// malformed or has another shape.
  template <class T>
  static std::optional<T> Deserialize(std::string_view json) {
    std::optional<T> record;
    json = platform::Trim(platform::WithoutByteOrderMark(json));
    if (!json.empty()) platform::FromJson(platform::Json::Parse(json), record);
    return record;
  }

  template <class T>
  static std::vector<T> LocalJsonToClasses(std::string_view json) {
    return Deserialize<std::vector<T>>(json).value_or(std::vector<T>());
  }

  /// Always compact.
  template <class T>
  static std::string ClassesToJson(const std::vector<T>& objList,
                                   [[maybe_unused]] bool prettyPrint = false) {
    return Serialize(objList);
  }
};

}  // namespace QVLib
