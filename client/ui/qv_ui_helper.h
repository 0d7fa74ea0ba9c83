#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "client/ui/hashtable.h"
#include "platform/base/format.h"
#include "platform/device/console.h"
#include "platform/world/scene_object.h"

namespace QVLib::UI {

/// Small tools for screens. Numbers are written the same in every locale.
class QVUIHelper {
 public:
  /// A table of key, value, key, value... An odd count is an error line and answers nothing; a
  /// repeated or null key throws `std::invalid_argument`. A text literal is kept as `std::string`.
  template <class... Args>
  static std::optional<Hashtable> Hash(const Args&... args) {
    if constexpr (sizeof...(args) % 2 != 0) {
      platform::Console::Error("Error: Hash requires an even number of arguments!");
      return std::nullopt;
    } else {
      Hashtable table(sizeof...(args) / 2);
      AddPairs(table, args...);
      return table;
    }
  }

  /// "rrggbb". Channels are cut off, not rounded, and one out of range takes more digits.
  static std::string RGB2Hex(platform::Color color);
  static std::string RGB2Hex(int r, int g, int b);

  /// Joins texts, numbers and truth values.
  template <class... Items>
  static std::string BuildString(const Items&... strList) {
    std::string text;
    ((text += platform::FormatArg(strList).Text()), ...);
    return text;
  }

  /// For the object and all its descendants. An unknown name is an error line and changes nothing.
  static void SetLayer(const platform::Ref<platform::SceneObject>& obj,
                       const std::string& layerName);
  static void SetLayer(const platform::Ref<platform::SceneObject>& obj, int layId);

  /// A descendant by name or path, active or not; null when there is none. An object's own children
  /// come first, then all that is below the first of them, then below the second.
  static platform::Ref<platform::Transform> FindDeepChild(
      const platform::Ref<platform::SceneObject>& _target, std::string_view _childName);

  template <class T>
  static platform::Ref<T> FindDeepChild(const platform::Ref<platform::SceneObject>& _target,
                                        std::string_view _childName) {
    const auto child = FindDeepChild(_target, _childName);
    if constexpr (std::is_same_v<T, platform::Transform>) {
      return child;
    } else {
      return child ? child->Owner()->GetComponent<T>() : nullptr;
    }
  }

  static platform::Ref<platform::Transform> GetChild(
      const platform::Ref<platform::SceneObject>& _target, std::string_view _childName) {
    return FindDeepChild(_target, _childName);
  }

  /// Puts `child` at the target's origin, unturned and unscaled, and its tree on the target's
  /// layer.
  static void AddChildToTarget(platform::Ref<platform::Transform> target,
                               platform::Ref<platform::Transform> child);

  /// At the end of the frame.
  static void DestroyAllChildren(const platform::Ref<platform::Transform>& root);

  /// "1234", above ten million "12.35M", above ten billion "15.00B".
  static std::string GetSNDisplay(float value);

  /// Minutes and seconds, unpadded: "2:5".
  static std::string GetRecoverString(int recoverSec);

  /// "2:05", and from one hour on unpadded: "1:0:5".
  static std::string FormatSecDisplay(int totalSec);

 private:
  static void AddPairs(Hashtable&) {}

  template <class Value, class... Rest>
  static void AddPairs(Hashtable& table, const HashKey& key, const Value& value,
                       const Rest&... rest) {
    using Stored = std::conditional_t<std::is_array_v<Value>, std::string, Value>;
    if (!table.emplace(key, Stored(value)).second) {
      throw std::invalid_argument("a hashtable takes no key twice");
    }
    AddPairs(table, rest...);
  }
};

}  // namespace QVLib::UI
