#pragma once

#include <vector>

#include "platform/base/json_mapping.h"

namespace platform {

/// Colours that blend linearly between keys, given in any order. As a template field:
///
///     {"color_keys": [{"color": "#000000", "time": 0}, {"color": "#ffffff", "time": 1}],
///      "alpha_keys": [{"alpha": 1, "time": 0}]}
struct ColorGradient {
  struct ColorKey {
    /// Its alpha is not used.
    Color color;
    float time = 0;

    PLATFORM_JSON_FIELDS(color, time)
  };

  struct AlphaKey {
    float alpha = 1;
    float time = 0;

    PLATFORM_JSON_FIELDS(alpha, time)
  };

  /// Beyond the outermost keys, their value. White without colour keys; opaque without alpha keys.
  Color Evaluate(float time) const;

  std::vector<ColorKey> color_keys;
  std::vector<AlphaKey> alpha_keys;

  PLATFORM_JSON_FIELDS(color_keys, alpha_keys)
};

}  // namespace platform
