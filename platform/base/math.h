#pragma once

#include <glm/common.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cstdint>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr Vector3 kUp{0, 1, 0};

/// Channels run from 0 to 1; alpha is not premultiplied.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }

  /// The nearest of 256 steps; values outside the range are clamped, and NaN gives 0.
  static constexpr uint8_t ToByte(float channel) {
    return channel > 0 ? static_cast<uint8_t>(std::min(channel, 1.f) * 255 + 0.5f) : 0;
  }

  bool operator==(const Color&) const = default;
};

inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

/// An upright rectangle; (x, y) is its lower left corner, and y grows upwards.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect Between(Vector2 min, Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }

  /// (0, 0) gives the lower left corner, and (1, 1) the upper right.
  Vector2 At(Vector2 fraction) const { return Min() + Size() * fraction; }

  /// Without a positive width and height when the two do not meet.
  Rect Overlap(const Rect& other) const {
    return Between(glm::max(Min(), other.Min()), glm::min(Max(), other.Max()));
  }

  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace platform
