#pragma once

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace QVLib::UI {

/// A value of any type that can be compared. Keys of different types are never equal, but every
/// kind of text counts as a `std::string`. A null one throws `std::invalid_argument`.
class HashKey {
 public:
  template <class T>
  HashKey(const T& key) {
    if constexpr (!std::is_array_v<T> && std::is_convertible_v<std::nullptr_t, T> &&
                  !std::is_same_v<T, std::string> && !std::is_same_v<T, std::string_view>) {
      if (key == T(nullptr)) throw std::invalid_argument("a hashtable takes no null key");
    }
    if constexpr (std::is_convertible_v<T, std::string_view> && !std::is_null_pointer_v<T>) {
      Hold(std::string(key));
    } else {
      Hold(key);
    }
  }

  const std::any& Value() const { return value_; }

  bool operator==(const HashKey& other) const {
    return value_.type() == other.value_.type() && equal_(value_, other.value_);
  }

  struct Hasher {
    size_t operator()(const HashKey& key) const { return key.hash_; }
  };

 private:
  template <class T>
  void Hold(const T& key) {
    value_ = key;
    equal_ = [](const std::any& a, const std::any& b) {
      return std::any_cast<const T&>(a) == std::any_cast<const T&>(b);
    };
    if constexpr (std::is_default_constructible_v<std::hash<T>>) hash_ = std::hash<T>()(key);
  }

  std::any value_;
  bool (*equal_)(const std::any&, const std::any&) = nullptr;
  size_t hash_ = 0;
};

using Hashtable = std::unordered_map<HashKey, std::any, HashKey::Hasher>;

}  // namespace QVLib::UI
