#pragma once

#include <string>

namespace platform {

/// A small key-value store that outlives the process, in "Preferences.json" of the data folder. It
/// is read on first use and saved by every change. A damaged file is one error line and an empty
/// store; a failed save is one error line, and the value holds for this run. Main thread only.
class Preferences {
 public:
  static bool Has(const std::string& key);

  /// `fallback` when the key is absent or holds the other kind of value.
  static int GetInt(const std::string& key, int fallback = 0);
  static std::string GetString(const std::string& key, const std::string& fallback = {});

  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
};

}  // namespace platform
