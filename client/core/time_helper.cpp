#include "client/core/time_helper.h"

#include <ctime>
#include <stdexcept>

#include "platform/base/text.h"
#include "platform/device/console.h"

namespace QVLib {
namespace {

namespace chrono = std::chrono;

chrono::local_seconds ToLocal(std::time_t utc) {
  std::tm fields{};
  localtime_r(&utc, &fields);
  return chrono::local_seconds(chrono::seconds(utc + fields.tm_gmtoff));
}

}  // namespace

int64_t TimeHelper::LocalUnixTime() { return DateTimeToUnixTimeStamp(ToLocal(std::time(nullptr))); }

int64_t TimeHelper::DateTimeToUnixTimeStamp(DateTime time) {
  return chrono::duration_cast<chrono::seconds>(time - ToLocal(0)).count();
}

std::string TimeHelper::DateTimeToTimeStamp(DateTime theDateTime) {
  return std::to_string(DateTimeToUnixTimeStamp(theDateTime));
}

DateTime TimeHelper::TimeStampToDateTime(const std::string& timeStamp) {
  const auto ticks = platform::ParseInteger<int64_t>(timeStamp + "0000000");
  if (!ticks) platform::Console::Error(timeStamp);
  return UnixTimeStampToDateTime(ticks.value_or(0) / DateTime::period::den);
}

DateTime TimeHelper::UnixTimeStampToDateTime(int64_t tick) {
  constexpr chrono::local_days kFirstDay(chrono::year(1) / 1 / 1);
  constexpr chrono::local_days kDayAfterLast(chrono::year(10000) / 1 / 1);
  const chrono::local_seconds epoch = ToLocal(0);
  const chrono::seconds elapsed(tick);
  if (elapsed < kFirstDay - epoch || elapsed >= kDayAfterLast - epoch) {
    throw std::out_of_range("the time stamp " + std::to_string(tick) + " is outside the calendar");
  }
  return epoch + elapsed;
}

}  // namespace QVLib
