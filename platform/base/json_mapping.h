#pragma once

#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/math.h"

/// Makes a record travel as a JSON object whose keys are the listed fields' names, in that order.
#define PLATFORM_JSON_FIELDS(...)                              \
  static constexpr const char* kJsonFieldNames = #__VA_ARGS__; \
  auto JsonFields() { return std::tie(__VA_ARGS__); }          \
  auto JsonFields() const { return std::tie(__VA_ARGS__); }

namespace platform {
namespace json_detail {

template <class T>
concept Record = requires {
  T::kJsonFieldNames;
};
template <class T>
concept Optional = std::is_same_v<T, std::optional<typename T::value_type>>;
template <class T>
concept List = std::is_same_v<T, std::vector<typename T::value_type>>;
template <class T>
concept Table = std::is_same_v<typename T::key_type, std::string> && requires {
  typename T::mapped_type;
};
template <class T>
concept Vector = std::is_same_v<T, glm::vec<T::length(), typename T::value_type>>;

/// Takes the first name off a list such as "A, B, C".
std::string_view TakeName(std::string_view& names);

Color ReadColor(const Json& json);

template <class T, class Visit>
void ForEachField(T& record, Visit visit) {
  std::string_view names = T::kJsonFieldNames;
  std::apply([&](auto&... field) { (visit(TakeName(names), field), ...); }, record.JsonFields());
}

}  // namespace json_detail

/// Fills `value` from `json`. Null and absent members leave what is there, and unknown members are
/// passed over. A value of another kind, or a number that does not fit, throws `JsonError`.
///
/// Enumerations are integers, vectors are arrays, and a colour is "#rrggbb" or "#rrggbbaa". A text
/// also takes an integer or a truth value, as it is written. A class with rules of its own has a
/// `ReadJson` method.
template <class T>
void FromJson(const Json& json, T& value) {
  using namespace json_detail;
  if (json.IsNull()) return;
  if constexpr (std::is_same_v<T, Json>) {
    value = json;
  } else if constexpr (std::is_same_v<T, bool>) {
    value = json.AsBool();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> number{};
    FromJson(json, number);
    value = static_cast<T>(number);
  } else if constexpr (std::is_integral_v<T>) {
    if (!std::in_range<T>(json.AsInteger())) throw JsonError("a number out of range");
    value = static_cast<T>(json.AsInteger());
  } else if constexpr (std::is_floating_point_v<T>) {
    value = static_cast<T>(json.AsNumber());
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = json.IsInteger() || json.IsBool() ? json.Text() : json.AsString();
  } else if constexpr (std::is_same_v<T, Color>) {
    value = ReadColor(json);
  } else if constexpr (requires { value.ReadJson(json); }) {
    value.ReadJson(json);
  } else if constexpr (Optional<T>) {
    // Not `emplace()`, which Clang refuses for a record nested in the class that holds it.
    FromJson(json, value.emplace(typename T::value_type()));
  } else if constexpr (List<T>) {
    value.clear();
    value.reserve(json.AsArray().size());
    for (const Json& item : json.AsArray()) FromJson(item, value.emplace_back());
  } else if constexpr (Table<T>) {
    value.clear();
    for (const auto& [key, item] : json.AsObject()) FromJson(item, value[key]);
  } else if constexpr (Vector<T>) {
    if (std::ssize(json.AsArray()) != T::length()) {
      throw JsonError("expected " + std::to_string(T::length()) + " numbers");
    }
    for (int i = 0; i < T::length(); ++i) FromJson(json.AsArray()[i], value[i]);
  } else {
    static_assert(Record<T>, "list the record's fields with PLATFORM_JSON_FIELDS");
    ForEachField(value, [&](std::string_view name, auto& field) {
      const Json* member = json.Find(name);
      try {
        if (member) FromJson(*member, field);
      } catch (const JsonError& error) {
        throw JsonError(std::string(name) + ": " + error.what());
      }
    });
  }
}

template <class T>
Json ToJson(const T& value) {
  using namespace json_detail;
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (Optional<T>) {
    return value ? ToJson(*value) : Json();
  } else if constexpr (List<T>) {
    Json::Array items;
    for (const auto& item : value) items.push_back(ToJson(item));
    return items;
  } else if constexpr (Table<T>) {
    Json::Object members;
    for (const auto& [key, item] : value) members.emplace_back(key, ToJson(item));
    return members;
  } else if constexpr (Record<T>) {
    Json::Object members;
    ForEachField(value, [&](std::string_view name, const auto& field) {
      members.emplace_back(name, ToJson(field));
    });
    return members;
  } else {
    return value;
  }
}

}  // namespace platform
