#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "player/options.h"
#include "player/window.h"

namespace player {

enum class Stop { Until, Quit, Timeout, UnusablePackage };

struct Outcome {
  Stop stop = Stop::Quit;
  /// The `--until` path that ended the run.
  std::optional<std::string> until;
  uint64_t frames = 0;
  /// The longest time that one frame's work took.
  double longest_frame_ms = 0;
  /// The SIGINT or SIGTERM that made it quit, if one did.
  int signal = 0;
};

/// From here on SIGINT and SIGTERM end the run after the current frame.
void CatchSignals();

/// Runs frames on the real clock until the options, the client or a signal say stop. Without a
/// window nothing is drawn.
Outcome RunFrames(const Options& options, Window* window);

}  // namespace player
