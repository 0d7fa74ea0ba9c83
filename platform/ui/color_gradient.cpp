/*
 * Evaluates a gradient channel by channel. Since keys may stand in any order, one pass finds the
 * nearest key on each side of the time, and the two are blended.
 */
#include "platform/ui/color_gradient.h"

#include <cmath>

namespace platform {
namespace {

// One channel at `time`; 1 when there is no key.
template <class Key, class Channel>
float Interpolate(const std::vector<Key>& keys, float time, Channel channel) {
  const Key* before = nullptr;
  const Key* after = nullptr;
  for (const Key& key : keys) {
    if (key.time <= time) {
      // Of keys at the same time the last listed wins here and the first listed below, which makes
      // a sharp step possible.
      if (!before || key.time >= before->time) before = &key;
    } else if (!after || key.time < after->time) {
      after = &key;
    }
  }
  if (!before) return after ? channel(*after) : 1;
  if (!after) return channel(*before);
  // `after` is strictly later than `before`, so the divisor is above 0. Keys at 0.25 and 0.75
  // blend half and half at 0.5.
  return std::lerp(channel(*before), channel(*after),
                   (time - before->time) / (after->time - before->time));
}

}  // namespace

Color ColorGradient::Evaluate(float time) const {
  return {Interpolate(color_keys, time, [](const ColorKey& key) { return key.color.r; }),
          Interpolate(color_keys, time, [](const ColorKey& key) { return key.color.g; }),
          Interpolate(color_keys, time, [](const ColorKey& key) { return key.color.b; }),
          Interpolate(alpha_keys, time, [](const AlphaKey& key) { return key.alpha; })};
}

}  // namespace platform
