#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// Its text may name a key that the code asked for, but never quotes the input, which can hold
/// secrets.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A JSON value. Objects keep their members in order. Asking for the wrong kind throws `JsonError`.
class Json {
 public:
  using Array = std::vector<Json>;
  using Member = std::pair<std::string, Json>;
  using Object = std::vector<Member>;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool value) : value_(value) {}
  Json(std::integral auto value) : value_(static_cast<int64_t>(value)) {}
  Json(std::floating_point auto value) : value_(static_cast<double>(value)) {}
  Json(const char* value) : value_(std::string(value)) {}
  Json(std::string value) : value_(std::move(value)) {}
  Json(Array value) : value_(std::move(value)) {}
  Json(Object value) : value_(std::move(value)) {}

  /// Throws `JsonError` for anything but one well-formed value nested at most 128 deep.
  static Json Parse(std::string_view text);

  /// Bytes that are not UTF-8 are written as the replacement character.
  std::string Text(bool indented = false) const;

  bool IsNull() const { return Is<std::monostate>(); }
  bool IsBool() const { return Is<bool>(); }
  bool IsInteger() const { return Is<int64_t>(); }
  bool IsString() const { return Is<std::string>(); }
  bool IsArray() const { return Is<Array>(); }
  bool IsObject() const { return Is<Object>(); }

  bool AsBool() const;
  int64_t AsInteger() const;
  double AsNumber() const;
  const std::string& AsString() const;
  const Array& AsArray() const;
  const Object& AsObject() const;

  /// The member of an object (of a repeated key, the last), or null when there is none.
  const Json* Find(std::string_view key) const;

  /// The member of an object; throws when there is none.
  const Json& At(std::string_view key) const;

  bool operator==(const Json& other) const;

 private:
  class Builder;

  template <class Kind>
  bool Is() const {
    return std::holds_alternative<Kind>(value_);
  }

  template <class Kind>
  const Kind& As(const char* kind_name) const;

  void Write(std::string& out, bool indented, size_t depth) const;

  std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object> value_;
};

}  // namespace platform
