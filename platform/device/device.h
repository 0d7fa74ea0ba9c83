#pragma once

#include <string>

#include "platform/base/math.h"

namespace platform {

enum class OperatingSystem { Android, Ios, Desktop };

enum class Reachability { None, Carrier, Lan };

enum class SystemLanguage {
  Other,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  English,
  French,
  German,
  Indonesian,
  Portuguese,
  Russian,
  Spanish,
  Thai,
  Vietnamese,
};

/// What the client can learn about the device it runs on. The player fills it in before the first
/// scene loads. Main thread only.
struct Device {
  static Device& Current();

  OperatingSystem system = OperatingSystem::Android;
  Reachability reachability = Reachability::Lan;
  SystemLanguage language = SystemLanguage::English;

  /// In pixels.
  Vector2Int screen_size{1280, 720};
  /// The pixels that a notch or a system bar takes from the top and the bottom of the screen.
  int top_inset = 0;
  int bottom_inset = 0;
  /// Set by the client, honoured by the player.
  bool keep_screen_awake = false;

  /// The application package, which is never written.
  std::string app_folder;
  /// The only place that is written.
  std::string data_folder;

  Rect SafeArea() const {
    return {0, static_cast<float>(bottom_inset), static_cast<float>(screen_size.x),
            static_cast<float>(screen_size.y - top_inset - bottom_inset)};
  }
};

}  // namespace platform
