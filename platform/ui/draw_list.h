#pragma once

#include <optional>
#include <vector>

#include "platform/ui/mesh.h"

namespace platform {

/// A round hole in an image, which is the one shader that changes how the UI is drawn. Its
/// ".shader" file is a line that names two properties of the material, a vector and a float, both
/// in the coordinates of the root canvas:
///
///     spotlight CENTER RADIUS
struct Spotlight {
  Vector2 center{0};
  float radius = 0;

  bool operator==(const Spotlight&) const = default;
};

/// One graphic, in pixels of the screen.
struct Drawing {
  std::vector<Quad> quads;
  Rect clip;
  std::optional<Spotlight> spotlight;

  bool operator==(const Drawing&) const = default;
};

/// All that a player needs to show the canvases, back to front. Texts are set and glyphs rasterised
/// here, so a frame that is not drawn pays for neither.
std::vector<Drawing> BuildDrawList();

}  // namespace platform
