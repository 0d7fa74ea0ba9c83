#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/device/device.h"

namespace player {

struct Options {
  platform::Device device;
  bool headless = false;
  /// 0 runs frames back to back.
  int fps = 60;
  std::string scene = "splash";
  std::vector<std::string> clicks;
  std::vector<std::string> until;
  std::optional<double> timeout;
  std::string screenshot;
  std::string report;
};

/// Nothing when the help was asked for, and has been printed. Throws `std::invalid_argument`, with
/// one line that says why, for bad usage.
std::optional<Options> ParseOptions(int argc, const char* const* argv);

}  // namespace player
