/*
 * Draws an outline by putting eight shifted, recoloured copies of the mesh behind it.
 */
#include "platform/ui/outline.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/world/type_registry.h"

namespace platform {
namespace {

constexpr Vector2 kDirections[] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                   {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

}  // namespace

const Registration<Outline> kOutline("Outline");

void Outline::Describe(Type& type) {
  MeshEffect::Describe(type);
  type.Field("color", &Outline::color_).Field("width", &Outline::width_);
}

void Outline::ModifyMesh(Mesh& mesh) {
  if (!(width_ > 0)) return;
  const float pixels = std::max(width_ * mesh.scale, 1.f);
  // Gathered apart, because the loop still reads `mesh.quads`.
  std::vector<Quad> copies;
  for (const Vector2 direction : kDirections) {
    // Whole pixels keep the copies as sharp as the glyphs.
    const Vector2 shift = glm::round(glm::normalize(direction) * pixels) / mesh.scale;
    for (const Quad& quad : mesh.quads) {
      for (Vertex& vertex : copies.emplace_back(quad).vertices) {
        vertex.position += shift;
        vertex.color =
            VertexColor::Narrow({color_.r, color_.g, color_.b, color_.a * vertex.color.Widen().a});
      }
    }
  }
  // Quads run back to front, so the copies go first to lie behind the originals.
  mesh.quads.insert(mesh.quads.begin(), copies.begin(), copies.end());
}

}  // namespace platform
