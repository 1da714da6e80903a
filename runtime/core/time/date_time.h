#pragma once
// A calendar date and time of day to the second, with no time zone attached, from
// 0001-01-01 00:00:00 on. Scripts read its parts as fields.

#include <cstdint>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class DateTime {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;  // a tick is 100 ns
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  // Ticks from 0001-01-01 to 1970-01-01.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  DateTime() = default;  // 0001-01-01 00:00:00, the zero date
  // 1970-01-01 00:00:00 plus `seconds`. REQUIRES: the result lies in years 1 to 9999.
  static DateTime FromUnixSeconds(int64_t seconds);

  int Year() const { return year_; }
  int Month() const { return month_; }
  int Day() const { return day_; }
  int Hour() const { return hour_; }
  int Minute() const { return minute_; }
  int Second() const { return second_; }
  // 100-ns units since 0001-01-01 00:00:00.
  int64_t Ticks() const;

  friend bool operator==(const DateTime&, const DateTime&) = default;

  static void BindLua(engine::lua::State& lua);

 private:
  int year_ = 1, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
};

}  // namespace kestrin::runtime
