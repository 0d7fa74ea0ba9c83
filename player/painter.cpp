/*
 * Keeps a picture in memory in step with the scene. A paint builds a new draw list, compares it
 * with the last one, clears the rectangle in which the two differ and draws the whole list again,
 * cut to that rectangle. Decoded sprites are cached by instance id, and the paint counter serves
 * as the clock by which unused ones are dropped.
 */
#include "player/painter.h"

#include <limits>
#include <utility>

#include "platform/device/console.h"
#include "platform/device/device.h"
#include "player/png.h"

namespace player {
namespace {

using platform::Drawing;
using platform::Rect;

// Counted in paints that changed something, not in frames: a sprite last drawn in paint 100
// survives paint 700 and goes in paint 701.
constexpr uint64_t kPaintsToKeepASprite = 600;

Texture TextureOf(const platform::GlyphBitmap& glyph) {
  Texture texture(glyph.size, 0);
  // The multiplication copies the coverage into all four channels: 0x80 becomes 0x80808080, which
  // is half-covered white with its alpha multiplied in.
  std::transform(glyph.coverage.begin(), glyph.coverage.end(), texture.pixels.begin(),
                 [](uint8_t coverage) { return coverage * 0x01010101u; });
  return texture;
}

// The whole pixels that hold every graphic in which the two lists differ.
Rect ChangedArea(const std::vector<Drawing>& before, const std::vector<Drawing>& after) {
  platform::Vector2 low(std::numeric_limits<float>::max());
  platform::Vector2 high(0);
  const auto add = [&](const std::vector<Drawing>& drawings, const std::vector<Drawing>& others) {
    for (size_t i = 0; i < drawings.size(); ++i) {
      if (i < others.size() && drawings[i] == others[i]) continue;
      for (const platform::Quad& quad : drawings[i].quads) {
        for (const platform::Vertex& vertex : quad.vertices) {
          low = glm::min(low, vertex.position);
          high = glm::max(high, vertex.position);
        }
      }
    }
  };
  // Both directions are needed: the old place of a graphic must be cleared and its new place
  // painted. Drawings are compared by index, so one inserted at the front marks the shifted ones
  // behind it as changed too.
  add(before, after);
  add(after, before);
  return Rect::Between(glm::floor(glm::max(low, 0.f)), glm::ceil(high));
}

}  // namespace

bool Painter::Paint() {
  const platform::Vector2Int size = platform::Device::Current().screen_size;
  const Rect screen = Rect::Between({0, 0}, size);
  const auto before = std::exchange(painted_, platform::BuildDrawList());
  const Rect area = size == picture_.size ? ChangedArea(before, painted_).Overlap(screen) : screen;
  if (!(area.width > 0 && area.height > 0)) return false;

  ++paints_;
  if (size != picture_.size) picture_ = Texture(size, 0);
  // Quads are blended onto what is there, so the old content has to go first. The opaque black
  // also keeps the picture opaque, as `EncodePng` expects.
  Draw({area}, platform::Quad::Upright(area, platform::kBlack));
  for (const Drawing& drawing : painted_) {
    const Stencil stencil{drawing.clip.Overlap(area), drawing.spotlight};
    for (const platform::Quad& quad : drawing.quads) Draw(stencil, quad);
  }
  // Runs after the drawing, when the sprites just used already carry the current count.
  std::erase_if(sprites_, [&](const auto& entry) {
    return paints_ - entry.second.last_painted > kPaintsToKeepASprite;
  });
  return true;
}

void Painter::Draw(const Stencil& stencil, const platform::Quad& quad) {
  if (quad.glyph) {
    const Texture glyph = TextureOf(*quad.glyph);
    DrawQuad(picture_, stencil, quad, {&glyph, 1});
  } else if (quad.sprite) {
    const auto& levels = LevelsOf(*quad.sprite);
    if (!levels.empty()) DrawQuad(picture_, stencil, quad, levels);
  } else {
    DrawQuad(picture_, stencil, quad, {});
  }
}

const std::vector<Texture>& Painter::LevelsOf(const platform::Sprite& sprite) {
  // A damaged sprite keeps its empty entry, so its error is not repeated at each paint while the
  // entry lasts.
  const auto [entry, is_new] = sprites_.try_emplace(sprite.InstanceId());
  auto& [levels, last_painted] = entry->second;
  last_painted = paints_;
  if (!is_new) return levels;
  if (auto decoded = DecodePng(sprite.Data())) {
    // Halves down to a single pixel: 5 by 3 is followed by 3 by 2, 2 by 1 and 1 by 1.
    levels.push_back(std::move(*decoded));
    while (levels.back().pixels.size() > 1) levels.push_back(levels.back().Halved());
  } else {
    platform::Console::Error("The sprite " + sprite.Name() + " is damaged");
  }
  return levels;
}

}  // namespace player
