/*
 * Recolours the vertices of a mesh along one axis. A first pass over all quads finds the smallest
 * and largest position on that axis; a second samples the gradient at each vertex's relative place
 * and blends the sample into the colour already there. The range has to be complete before the
 * first vertex is coloured, hence two passes.
 */
#include "client/ui/gradient.h"

#include <limits>

#include "platform/world/type_registry.h"

namespace QVLib::UI {

const platform::Registration<Gradient> kGradient("Gradient");

void Gradient::Describe(platform::Type& type) {
  MeshEffect::Describe(type);
  type.Field("_gradientType", &Gradient::_gradientType)
      .Field("_blendMode", &Gradient::_blendMode)
      .Field("_offset", &Gradient::_offset)
      .Field("_effectGradient", &Gradient::_effectGradient);
}

void Gradient::ModifyMesh(platform::Mesh& mesh) {
  if (!IsLive() || (_gradientType != Type::Horizontal && _gradientType != Type::Vertical)) return;
  const int axis = _gradientType == Type::Horizontal ? 0 : 1;

  float smallest = std::numeric_limits<float>::infinity();
  float largest = -smallest;
  for (const platform::Quad& quad : mesh.quads) {
    for (const platform::Vertex& vertex : quad.vertices) {
      smallest = std::min(smallest, vertex.position[axis]);
      largest = std::max(largest, vertex.position[axis]);
    }
  }

  const float extent = largest - smallest;
  for (platform::Quad& quad : mesh.quads) {
    for (platform::Vertex& vertex : quad.vertices) {
      // With positions from 10 to 50 and an offset of 0.25, a vertex at 30 samples at 0.5 - 0.25 =
      // 0.25. The test keeps a flat mesh from dividing by zero.
      const float time = extent > 0 ? (vertex.position[axis] - smallest) / extent - _offset : 0;
      vertex.color = platform::VertexColor::Narrow(
          BlendColor(vertex.color.Widen(), _effectGradient.Evaluate(time)));
    }
  }
}

platform::Color Gradient::BlendColor(platform::Color a, platform::Color b) const {
  if (_blendMode == Blend::Add) return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
  if (_blendMode == Blend::Multiply) return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
  // Override: the sample replaces the vertex colour, alpha included.
  return b;
}

}  // namespace QVLib::UI
