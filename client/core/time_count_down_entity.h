#pragma once

#include <functional>
#include <memory>

namespace QVLib {

/// Counts seconds down on the frame time. It is owned by a `std::shared_ptr` when its callbacks may
/// drop it. A callback that throws is an error line, and the step goes on.
class TimeCountDownEntity : public std::enable_shared_from_this<TimeCountDownEntity> {
 public:
  /// Each count is a total and not a remainder: 3725.5 s is 1 hour, 62 minutes and 3725 seconds.
  using ChangeCallback = std::function<void(int hours, int minutes, int seconds)>;

  bool IsActive() const { return _isActived; }
  void Start() { _isActived = true; }
  void Stop() { _isActived = false; }

  /// Stops, sets the value to 0 and drops the callbacks.
  void Reset();

  float GetValue() const { return _value; }
  void SetValue(float value) { _value = value; }

  /// The countdown stops after this callback has returned. Without one it goes on below zero.
  void SetOnFinished(std::function<void()> action) { _onFinished = std::move(action); }

  /// Called once in each step that changes the whole count.
  void SetOnSecond(ChangeCallback action) { _onSecond = std::move(action); }
  void SetOnMinute(ChangeCallback action) { _onMinute = std::move(action); }
  void SetOnHour(ChangeCallback action) { _onHour = std::move(action); }

  /// One step, by the current frame's time.
  void Update();

 private:
  float _value = 0;
  std::function<void()> _onFinished;
  ChangeCallback _onSecond;
  ChangeCallback _onMinute;
  ChangeCallback _onHour;
  bool _isActived = false;
};

}  // namespace QVLib
