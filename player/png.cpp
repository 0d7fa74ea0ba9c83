/*
 * Converts between PNG bytes and `Texture` pixels through SDL streams that read and write memory.
 */
#include "player/png.h"

#include <SDL_image.h>

#include <stdexcept>

#include "player/surface.h"

namespace player {

std::optional<Texture> DecodePng(platform::ByteView file) {
  SDL_RWops* const stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (!stream) return std::nullopt;
  const Surface stored(IMG_LoadPNG_RW(stream));
  // `IMG_LoadPNG_RW` leaves the stream open, whether or not it could read the picture.
  SDL_RWclose(stream);
  // A PNG may hold a palette or plain RGB; this brings it to the layout of `Pixel`. A failed load
  // passes through as null.
  const Surface plain(stored ? SDL_ConvertSurfaceFormat(stored.get(), SDL_PIXELFORMAT_ARGB8888, 0)
                             : nullptr);
  if (!plain) return std::nullopt;

  Texture texture({plain->w, plain->h}, 0);
  // SDL may pad the rows of a surface, hence its pitch; the texture's rows are packed at four
  // bytes a pixel.
  SDL_PremultiplyAlpha(plain->w, plain->h, SDL_PIXELFORMAT_ARGB8888, plain->pixels, plain->pitch,
                       SDL_PIXELFORMAT_ARGB8888, texture.pixels.data(), plain->w * 4);
  return texture;
}

platform::Bytes EncodePng(const Texture& picture) {
  // Even pixels that do not compress stay below this.
  platform::Bytes file(picture.pixels.size() * 6 + 4096, '\0');
  SDL_RWops* const stream = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
  const bool saved = IMG_SavePNG_RW(ViewOf(picture).get(), stream, 0) == 0;
  // The position is the length of what was written, and can be read only before the stream is
  // closed.
  file.resize(SDL_RWtell(stream));
  SDL_RWclose(stream);
  if (!saved) throw std::runtime_error(std::string("cannot make a PNG: ") + SDL_GetError());
  return file;
}

}  // namespace player
