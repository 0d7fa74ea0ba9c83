#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/math.h"

namespace support {

/// 0xRRGGBB.
using Rgb = uint32_t;

/// The pixels of a PNG file, counted like the screen's from the lower left.
class Picture {
 public:
  /// Throws when the file is no PNG.
  explicit Picture(const std::string& path);

  platform::Vector2Int Size() const { return size_; }
  Rgb At(int x, int y) const { return pixels_.at(y * size_.x + x); }

  /// The places of the pixels that are within `tolerance` of the colour in every channel, bottom
  /// row first.
  std::vector<platform::Vector2Int> Find(Rgb color, int tolerance = 0) const;

 private:
  platform::Vector2Int size_;
  std::vector<Rgb> pixels_;
};

/// An opaque sprite, top row first.
platform::Bytes MakePng(int width, const std::vector<Rgb>& pixels);

/// Runs the real player for one frame of a scene with this one root object, which it adds to the
/// package. Throws when the player writes an error line. Set FOYER_KEEP_SCREENSHOT to a file name
/// to look at the picture.
Picture Screenshot(const std::string& app_folder, const std::string& root_json,
                   platform::Vector2Int screen);

}  // namespace support
