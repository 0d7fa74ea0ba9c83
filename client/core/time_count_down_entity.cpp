#include "client/core/time_count_down_entity.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/device/console.h"
#include "platform/world/clock.h"

namespace QVLib {
namespace {

int Truncate(double value) {
  return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

struct WholeCounts {
  explicit WholeCounts(float value)
      : hours(Truncate(value / 3600.0)),
        minutes(Truncate(value / 60.0)),
        seconds(Truncate(value)) {}

  int hours, minutes, seconds;
};

}  // namespace

void TimeCountDownEntity::Reset() {
  _value = 0;
  _onFinished = nullptr;
  _onSecond = _onMinute = _onHour = nullptr;
  _isActived = false;
}

void TimeCountDownEntity::Update() {
  if (!_isActived) return;
  const auto self = weak_from_this().lock();
  const WholeCounts last(_value);
  _value -= platform::Clock::FrameTime();
  if (_value <= 0 && _onFinished) {
    platform::RunGuarded(std::function(_onFinished));
    _isActived = false;
  }

  const WholeCounts now(_value);
  const auto report = [&](ChangeCallback callback) {
    if (callback) platform::RunGuarded([&] { callback(now.hours, now.minutes, now.seconds); });
  };
  if (now.seconds != last.seconds) report(_onSecond);
  if (now.minutes != last.minutes) report(_onMinute);
  if (now.hours != last.hours) report(_onHour);
}

}  // namespace QVLib
