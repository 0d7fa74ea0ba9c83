#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace QVLib {

/// The device's wall-clock time, in ticks of 100 ns.
using DateTime = std::chrono::local_time<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>;

/// Converts between wall-clock times and whole seconds since the local epoch, which is what the
/// device's clocks showed at the start of 1970 in UTC. A result outside the years 1 to 9999 throws
/// `std::out_of_range`.
class TimeHelper {
 public:
  static int64_t LocalUnixTime();

  /// Both truncate toward zero.
  static int64_t DateTimeToUnixTimeStamp(DateTime time);
  static std::string DateTimeToTimeStamp(DateTime theDateTime);

  /// A text that is no time stamp is written to the console as an error and counts as 0.
  static DateTime TimeStampToDateTime(const std::string& timeStamp);
  static DateTime UnixTimeStampToDateTime(int64_t tick);
};

}  // namespace QVLib
