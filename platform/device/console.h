#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace platform {

/// Information lines go to standard output and error lines to standard error, each one whole and at
/// once. Any thread may write.
class Console {
 public:
  enum class Level { Info, Error };
  using Sink = std::function<void(Level, std::string_view line)>;

  static void Info(std::string_view line);
  static void Error(std::string_view line);

  /// On at first. While it is off, lines are dropped.
  static void SetEnabled(bool enabled);

  /// Sends the lines to `sink` instead, one call at a time; an empty sink restores the streams.
  static void SetSink(Sink sink);
};

/// Runs a callback on behalf of a loop that must go on: an exception becomes an error line.
template <class Callback>
void RunGuarded(Callback&& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    Console::Error(error.what());
  } catch (...) {
    Console::Error("an exception of unknown type");
  }
}

}  // namespace platform
