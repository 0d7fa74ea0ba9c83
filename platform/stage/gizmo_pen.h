#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/base/math.h"

namespace platform {

struct GizmoLine {
  Vector3 from;
  Vector3 to;

  bool operator==(const GizmoLine&) const = default;
};

struct GizmoWireCube {
  Vector3 center;
  Vector3 size;

  bool operator==(const GizmoWireCube&) const = default;
};

struct GizmoIcon {
  Vector3 position;
  std::string name;
  /// Whether it shrinks with distance.
  bool scaled;

  bool operator==(const GizmoIcon&) const = default;
};

using GizmoShape = std::variant<GizmoLine, GizmoWireCube, GizmoIcon>;

/// A shape, with the colour and the matrix that were current when it was drawn.
struct GizmoMark {
  GizmoShape shape;
  Color color = kWhite;
  Matrix4 matrix{1};

  bool operator==(const GizmoMark&) const = default;
};

/// A second base for a component that draws helper shapes in an editor.
class GizmoSource {
 public:
  /// Begins with white and the identity matrix.
  virtual void OnGizmos() = 0;

 protected:
  ~GizmoSource() = default;
};

/// Draws the helper shapes. A running game shows none: outside `Record` they go nowhere. Main
/// thread only.
class GizmoPen {
 public:
  static platform::Color Color();
  static void SetColor(platform::Color color);
  static Matrix4 Matrix();
  static void SetMatrix(const Matrix4& matrix);

  static void Draw(GizmoShape shape);

  /// The editor's part: has every live `GizmoSource` draw, and answers what they drew.
  static std::vector<GizmoMark> Record();
};

}  // namespace platform
