#pragma once

#include <SDL.h>

#include <memory>

#include "player/texture.h"

namespace player {

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

/// An opaque picture as SDL reads it. The pixels are not copied.
inline Surface ViewOf(const Texture& picture) {
  return Surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(picture.pixels.data()),
                                                    picture.size.x, picture.size.y, 32,
                                                    picture.size.x * 4, SDL_PIXELFORMAT_XRGB8888));
}

}  // namespace player
