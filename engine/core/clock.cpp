/*
 * Reads the device clocks through the C++ and POSIX time functions, giving whole milliseconds, and
 * zone offsets in seconds.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <ctime>

namespace kestrin::engine {

int64_t SystemClock::WallClockMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UptimeMs() const {
  timespec ts{};
  // CLOCK_BOOTTIME goes on counting during suspend, where CLOCK_MONOTONIC stands still.
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

int SystemClock::TimeZoneOffsetSeconds() const { return TimeZoneOffsetSecondsAt(WallClockMs()); }

int SystemClock::TimeZoneOffsetSecondsAt(int64_t unixMs) const {
  std::time_t at = static_cast<std::time_t>(unixMs / 1000);
  std::tm local{};
  // A failed conversion answers as if local time were UTC.
  if (!localtime_r(&at, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace kestrin::engine
