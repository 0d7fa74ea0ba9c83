#pragma once

#include <string>

#include "player/frame_loop.h"
#include "player/painter.h"

namespace player {

/// Writes how the run ended and what the scene shows now, as JSON.
void WriteReport(const std::string& path, const Outcome& outcome);

/// Writes what the scene shows now, as PNG.
void WriteScreenshot(const std::string& path, Painter& painter);

}  // namespace player
