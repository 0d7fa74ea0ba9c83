#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace player {

/// 0xAARRGGBB, with the alpha multiplied into the colour.
using Pixel = uint32_t;

/// `a` at a weight of 0, `b` at 256.
inline Pixel Mix(Pixel a, Pixel b, uint32_t weight) {
  // Two channels to a multiplication.
  constexpr uint32_t kEven = 0x00ff00ff;
  const uint32_t rest = 256 - weight;
  const uint32_t even = (a & kEven) * rest + (b & kEven) * weight + 0x00800080;
  const uint32_t odd = (a >> 8 & kEven) * rest + (b >> 8 & kEven) * weight + 0x00800080;
  return (even >> 8 & kEven) | (odd & ~kEven);
}

/// A picture in memory, top row first.
struct Texture {
  Texture() = default;
  Texture(platform::Vector2Int size, Pixel fill)
      : size(size), pixels(static_cast<size_t>(size.x) * size.y, fill) {}

  /// Blends the four pixels around a place whose whole numbers are the middles of pixels.
  Pixel Sample(float x, float y) const {
    const int fine_x = static_cast<int>(std::clamp(x, 0.f, size.x - 1.f) * 256 + 0.5f);
    const int fine_y = static_cast<int>(std::clamp(y, 0.f, size.y - 1.f) * 256 + 0.5f);
    const Pixel* const upper = &pixels[static_cast<size_t>(fine_y >> 8) * size.x + (fine_x >> 8)];
    const Pixel* const lower = fine_y & 255 ? upper + size.x : upper;
    const int right = fine_x & 255 ? 1 : 0;
    return Mix(Mix(*upper, upper[right], fine_x & 255), Mix(*lower, lower[right], fine_x & 255),
               fine_y & 255);
  }

  /// At half the width and height, rounded up.
  Texture Halved() const {
    Texture half((size + 1) / 2, 0);
    const platform::Vector2 step = platform::Vector2(size) / platform::Vector2(half.size);
    Pixel* out = half.pixels.data();
    for (int y = 0; y < half.size.y; ++y) {
      for (int x = 0; x < half.size.x; ++x) {
        *out++ = Sample((x + 0.5f) * step.x - 0.5f, (y + 0.5f) * step.y - 0.5f);
      }
    }
    return half;
  }

  platform::Vector2Int size{0};
  std::vector<Pixel> pixels;
};

}  // namespace player
