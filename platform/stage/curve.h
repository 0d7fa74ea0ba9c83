#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/base/json_mapping.h"

namespace platform {

/// A number or a vector over time. In content it is a list of keys in rising order of time:
///
///     [{"time": 0, "value": 0, "out": 0}, {"time": 1, "value": 1, "in": 0}]
///
/// "in" and "out" are the slopes at which a cubic arrives at a key and leaves it. One that is left
/// out points straight at the neighbouring key.
template <class Value>
class Curve {
 public:
  bool IsEmpty() const { return keys_.empty(); }

  /// Level before the first key and after the last; zero without keys.
  Value At(float time) const {
    if (keys_.empty()) return Value(0);
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float at, const Key& key) { return at < key.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    return Between(next[-1], *next, time);
  }

  void ReadJson(const Json& json) {
    std::vector<Key> keys;
    FromJson(json, keys);
    if (!std::is_sorted(keys.begin(), keys.end(),
                        [](const Key& a, const Key& b) { return a.time < b.time; })) {
      throw JsonError("the keys are not in order of time");
    }
    keys_ = std::move(keys);
  }

 private:
  struct Key {
    float time = 0;
    Value value{0};
    std::optional<Value> in;
    std::optional<Value> out;

    PLATFORM_JSON_FIELDS(time, value, in, out)
  };

  static Value Between(const Key& from, const Key& to, float time) {
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const Value rise = to.value - from.value;
    // The straight line, bent by as much as each slope differs from it.
    const Value bend_out = from.out ? *from.out * span - rise : Value(0);
    const Value bend_in = to.in ? *to.in * span - rise : Value(0);
    return from.value + rise * t + (bend_out * (1 - t) - bend_in * t) * (t * (1 - t));
  }

  std::vector<Key> keys_;
};

/// How far a change has come, 0 at its start and 1 at its goal, over a time from 0 to 1.
using EasingCurve = Curve<float>;

}  // namespace platform
