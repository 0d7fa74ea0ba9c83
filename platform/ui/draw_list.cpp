/*
 * Flattens the stacked graphics into drawings in screen pixels. For each graphic it builds the
 * mesh, moves the vertices to the screen, and adds the clip and, for an image whose shader asks
 * for it, a spotlight.
 */
#include "platform/ui/draw_list.h"

#include <glm/geometric.hpp>

#include "platform/base/text.h"
#include "platform/ui/graphic_stack.h"
#include "platform/ui/image.h"

namespace platform {
namespace {

std::optional<Spotlight> FindSpotlight(const Ref<Image>& image, const Ref<Canvas>& canvas) {
  const Ref<Material> material = image ? image->Material() : nullptr;
  if (!canvas || !material || !material->Shader()) return std::nullopt;
  const auto words = Split(Trim(material->Shader()->Data()), ' ');
  if (words.size() != 3 || words[0] != "spotlight") return std::nullopt;

  const Vector2 center = material->GetVector(std::string(words[1]));
  const float radius = material->GetFloat(std::string(words[2]));
  // An unset radius reads as 0 and makes no hole; written this way, the test also turns away NaN.
  if (!(radius > 0)) return std::nullopt;
  const Matrix4 to_screen = canvas->Owner()->Transform()->LocalToWorld();
  // The first column's length is the canvas's horizontal scale: at scale 2 a radius of 10 becomes
  // 20 pixels.
  return Spotlight{to_screen * Vector4(center, 0, 1), radius * glm::length(Vector2(to_screen[0]))};
}

}  // namespace

std::vector<Drawing> BuildDrawList() {
  std::vector<Drawing> drawings;
  for (const auto& [graphic, placement] : StackGraphics()) {
    // A mesh effect may destroy any graphic, its own included.
    if (!graphic) continue;
    // Taken before `BuildMesh`, whose effects may destroy this graphic.
    const Matrix4 to_screen = graphic->Owner()->Transform()->LocalToWorld();
    std::vector<Quad> quads = graphic->BuildMesh().quads;
    for (Quad& quad : quads) {
      for (Vertex& vertex : quad.vertices)
        vertex.position = to_screen * Vector4(vertex.position, 0, 1);
    }
    drawings.push_back({std::move(quads), placement.clip,
                        FindSpotlight(graphic.As<Image>(), placement.root_canvas)});
  }
  return drawings;
}

}  // namespace platform
