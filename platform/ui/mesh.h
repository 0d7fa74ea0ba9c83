#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/content/assets.h"

namespace platform {

/// A colour in 8 bits a channel; narrowing clamps.
struct VertexColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  static VertexColor Narrow(Color color) {
    return {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
            Color::ToByte(color.a)};
  }
  Color Widen() const { return Color::FromBytes(r, g, b, a); }

  bool operator==(const VertexColor&) const = default;
};

struct Vertex {
  Vector2 position{0};
  VertexColor color;
  /// The place in the quad's picture: (0, 0) at its lower left, (1, 1) at its upper right.
  Vector2 uv{0};

  bool operator==(const Vertex&) const = default;
};

/// A glyph drawn for one size in pixels.
struct GlyphBitmap {
  /// From the pen to the lower left corner.
  Vector2Int offset{0};
  Vector2Int size{0};
  /// A byte to a pixel, top row first.
  std::vector<uint8_t> coverage;
};

/// Four vertices whose colours multiply a sprite, a glyph or, with neither, white.
struct Quad {
  /// Bottom left, top left, top right, bottom right.
  std::array<Vertex, 4> vertices;
  Ref<Sprite> sprite;
  std::shared_ptr<const GlyphBitmap> glyph;

  static Quad Upright(Rect area, Color color, Rect uv = {0, 0, 1, 1}) {
    const auto corner = [&](float x, float y) {
      return Vertex{area.At({x, y}), VertexColor::Narrow(color), uv.At({x, y})};
    };
    return {{corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)}};
  }

  bool operator==(const Quad&) const = default;
};

/// What a graphic looks like, in its object's coordinates.
struct Mesh {
  /// Back to front.
  std::vector<Quad> quads;
  /// The pixels of the screen to one unit; above 0.
  float scale = 1;
};

}  // namespace platform
