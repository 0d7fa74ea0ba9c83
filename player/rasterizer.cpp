/*
 * Fills a quad as two triangles, row by row, and blends the result onto premultiplied pixels. For
 * a triangle, colour and texture coordinates become linear slopes, a texture level is chosen to
 * suit the scale, and the rows are then walked between the two edges that cross them. A pixel is
 * painted when its middle lies inside, which decides who owns the pixels along a shared edge.
 * Positions count upwards from the bottom, while the picture stores its top row first.
 */
#include "player/rasterizer.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace player {
namespace {

using platform::Vector2;
using platform::Vector4;
using platform::Vertex;
using Triangle = std::array<Vertex, 3>;

// The pixels over which the edge of a spotlight fades.
constexpr float kSpotlightEdge = 4;

// A value that changes linearly over a triangle.
template <class Value>
struct Slope {
  // `to_weights` is the inverse of the matrix of the two edges, so its columns tell how far a step
  // in x or y goes along each edge. With edges (10, 0) and (0, 20), a value that grows by 5 along
  // the first rises by 5 * 0.1 = 0.5 per pixel in x.
  template <class Read>
  Slope(const Triangle& triangle, const glm::mat2& to_weights, Read read)
      : origin(triangle[0].position), base(read(triangle[0])) {
    const Value first = read(triangle[1]) - base;
    const Value second = read(triangle[2]) - base;
    along_x = first * to_weights[0].x + second * to_weights[0].y;
    along_y = first * to_weights[1].x + second * to_weights[1].y;
  }

  Value At(Vector2 point) const {
    return base + along_x * (point.x - origin.x) + along_y * (point.y - origin.y);
  }

  Vector2 origin;
  Value base, along_x, along_y;
};

// Blue, green, red and alpha from 0 to 256, with the alpha multiplied in.
Vector4 Factors(const Vertex& vertex) {
  // The order is that of the bytes in a `Pixel`, lowest first. A scale of 256 lets `Multiply`
  // shift instead of divide; white at half alpha gives 128 four times.
  const platform::Color color = vertex.color.Widen();
  return Vector4(color.b, color.g, color.r, 1) * (color.a * 256);
}

// The half rounds to nearest, as the conversion cuts off the fraction.
glm::uvec4 Whole(Vector4 factors) { return glm::clamp(factors + 0.5f, 0.f, 256.f); }

Pixel Multiply(Pixel pixel, glm::uvec4 factors) {
  const auto channel = [&](int i) {
    // A factor of 256 leaves a channel as it is: (255 * 256 + 128) >> 8 is 255.
    return ((pixel >> 8 * i & 255) * factors[i] + 128) >> 8 << 8 * i;
  };
  return channel(0) | channel(1) | channel(2) | channel(3);
}

Pixel Over(Pixel front, Pixel back) {
  const uint32_t alpha = front >> 24;
  // Adding one to a nonzero alpha stretches it to 256. At alpha 128 the weight is 129, so a white
  // back keeps 127, and with 128 from a white front the sum is exactly 255, without a carry into
  // the next channel.
  return alpha == 255 ? front : front + Mix(back, 0, alpha + (alpha > 0));
}

Pixel OutsideOf(const platform::Spotlight& spotlight, Vector2 point, Pixel pixel) {
  // Inside the circle the pixel becomes transparent, so the drawing has a hole there. Two pixels
  // beyond the radius, 2 / 4 gives a weight of 128 and half the pixel.
  const float outside =
      (glm::distance(point, spotlight.center) - spotlight.radius) / kSpotlightEdge;
  return outside > 0 ? Mix(0, pixel, static_cast<uint32_t>(std::min(outside, 1.f) * 256)) : 0;
}

// The first pixel whose middle is not before `edge`, kept between `low` and `high`.
int FirstPixel(float edge, float low, float high) {
  // Starts and ends both use this rule, with the end left out. An edge at 2.5 gives 2 and one at
  // 2.6 gives 3, so one triangle stops where its neighbour begins.
  return static_cast<int>(std::ceil(std::max(low, std::min(edge, high)) - 0.5f));
}

float CrossingAt(const Vertex& lower, const Vertex& upper, float y) {
  const Vector2 edge = upper.position - lower.position;
  return lower.position.x + edge.x * ((y - lower.position.y) / edge.y);
}

// The largest level of which no pixel is skipped.
const Texture& ChooseLevel(std::span<const Texture> levels, const Slope<Vector2>& uv) {
  for (const Texture& level : levels) {
    const Vector2 size = level.size;
    // The lengths are texture pixels per screen pixel; up to 2 is fine because `Sample` blends
    // neighbours. A picture 256 wide shown at 50 has 5.12, then 2.56, then 1.28, so the third
    // level is taken.
    if (std::max(glm::length(uv.along_x * size), glm::length(uv.along_y * size)) <= 2) return level;
  }
  return levels.back();
}

void DrawTriangle(Texture& screen, const Stencil& stencil, Triangle triangle,
                  std::span<const Texture> levels) {
  const glm::mat2 edges(triangle[1].position - triangle[0].position,
                        triangle[2].position - triangle[0].position);
  const float area = std::abs(glm::determinant(edges));
  // Guards the inverse below against a division by almost zero, and drops positions that are not
  // finite.
  if (!std::isfinite(area) || area < 1e-3f) return;
  const Slope<Vector4> color(triangle, glm::inverse(edges), Factors);
  const Slope<Vector2> uv(triangle, glm::inverse(edges),
                          [](const Vertex& vertex) { return glm::clamp(vertex.uv, 0.f, 1.f); });
  const bool one_color = color.along_x == Vector4(0) && color.along_y == Vector4(0);
  const glm::uvec4 factors = Whole(color.base);
  if (one_color && factors.w == 0) return;
  const bool white = one_color && factors == glm::uvec4(256);
  const Texture* const texture = levels.empty() ? nullptr : &ChooseLevel(levels, uv);
  const Pixel plain = Multiply(0xffffffff, factors);

  const auto shade = [&](Vector2 point) {
    if (!texture) return one_color ? plain : Multiply(0xffffffff, Whole(color.At(point)));
    const Vector2 at = uv.At(point);
    // Texture coordinates run upwards and rows downwards, hence 1 - y. `Sample` puts whole numbers
    // at pixel middles, hence the half: 0.5 across 4 pixels is 1.5, between the second and the
    // third.
    const Pixel pixel =
        texture->Sample(at.x * texture->size.x - 0.5f, (1 - at.y) * texture->size.y - 0.5f);
    return white ? pixel : Multiply(pixel, one_color ? factors : Whole(color.At(point)));
  };

  // Besides giving the rows their range, sorting makes two triangles compute a shared edge from
  // the same end, so rounding cannot part them. Slopes must be made before this, though they would
  // hold for either order.
  std::sort(triangle.begin(), triangle.end(),
            [](const Vertex& a, const Vertex& b) { return a.position.y < b.position.y; });
  const auto& [bottom, middle, top] = triangle;
  // Keeps the row and column indices below within the screen. `high` is never below `low`, so an
  // empty clip yields no pixels.
  const Vector2 low = glm::clamp(stencil.clip.Min(), Vector2(0), Vector2(screen.size));
  const Vector2 high = glm::clamp(stencil.clip.Max(), low, Vector2(screen.size));
  const int end_row = FirstPixel(top.position.y, low.y, high.y);
  for (int y = FirstPixel(bottom.position.y, low.y, high.y); y < end_row; ++y) {
    const float height = y + 0.5f;
    const float one = CrossingAt(bottom, top, height);
    const float other = height < middle.position.y ? CrossingAt(bottom, middle, height)
                                                   : CrossingAt(middle, top, height);
    Pixel* const row = &screen.pixels[static_cast<size_t>(screen.size.y - 1 - y) * screen.size.x];
    const int end = FirstPixel(std::max(one, other), low.x, high.x);
    for (int x = FirstPixel(std::min(one, other), low.x, high.x); x < end; ++x) {
      const Vector2 point(x + 0.5f, height);
      const Pixel pixel = shade(point);
      row[x] =
          Over(stencil.spotlight ? OutsideOf(*stencil.spotlight, point, pixel) : pixel, row[x]);
    }
  }
}

}  // namespace

void DrawQuad(Texture& screen, const Stencil& stencil, const platform::Quad& quad,
              std::span<const Texture> levels) {
  const auto& [a, b, c, d] = quad.vertices;
  DrawTriangle(screen, stencil, {a, b, c}, levels);
  DrawTriangle(screen, stencil, {a, c, d}, levels);
}

}  // namespace player
