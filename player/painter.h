#pragma once

#include <map>
#include <vector>

#include "player/rasterizer.h"

namespace player {

/// Paints the canvases in memory. The window and the screenshot both show its picture, so they are
/// the same to the pixel.
class Painter {
 public:
  /// Brings the picture up to date with the scene, by painting the part that has changed. False
  /// when nothing has.
  bool Paint();

  const Texture& Picture() const { return picture_; }

 private:
  struct DecodedSprite {
    std::vector<Texture> levels;
    uint64_t last_painted = 0;
  };

  void Draw(const Stencil& stencil, const platform::Quad& quad);

  /// None for a damaged sprite, which is an error line.
  const std::vector<Texture>& LevelsOf(const platform::Sprite& sprite);

  Texture picture_;
  std::vector<platform::Drawing> painted_;
  uint64_t paints_ = 0;
  // By instance id: a `Ref` would keep the asset from being unloaded.
  std::map<int, DecodedSprite> sprites_;
};

}  // namespace player
