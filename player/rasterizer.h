#pragma once

#include <span>

#include "platform/ui/draw_list.h"
#include "player/texture.h"

namespace player {

/// The part of the screen that may be painted.
struct Stencil {
  platform::Rect clip;
  std::optional<platform::Spotlight> spotlight;
};

/// Blends a quad onto `screen`. `levels` is the quad's picture, each entry half the
/// size of the one before; none means plain colour. Quads that share an edge leave no gap and paint
/// no pixel twice.
void DrawQuad(Texture& screen, const Stencil& stencil, const platform::Quad& quad,
              std::span<const Texture> levels);

}  // namespace player
