#pragma once

#include <string>

#include "player/frame_loop.h"

namespace player {

/// Writes how the run ended and what the scene shows now, as JSON.
void WriteReport(const std::string& path, const Outcome& outcome);

}  // namespace player
