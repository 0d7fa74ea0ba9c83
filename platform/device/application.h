#pragma once

#include <functional>
#include <string>

namespace platform {

/// What the client can ask of the player. Main thread only.
class Application {
 public:
  /// Ends the application once the current frame is over.
  static void Quit();

  /// False from `Quit` on.
  static bool IsRunning();

  /// Writes the address to the console and hands it to the opener, if there is one.
  static void OpenUrl(const std::string& url);
  static void SetUrlOpener(std::function<void(const std::string& url)> opener);
};

}  // namespace platform
