/*
 * Converts between Unix seconds and calendar fields with the <chrono> calendar types.
 * FromUnixSeconds splits a count into date and time of day; Ticks rebuilds the count and moves it
 * to the year-1 epoch. Neither applies a time zone, so a local time must be shifted before it
 * comes in.
 */
#include "runtime/core/time/date_time.h"

#include <chrono>

#include "engine/lua/lua.h"

namespace kestrin::runtime {

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  using namespace std::chrono;
  sys_seconds instant{std::chrono::seconds(seconds)};
  // floor, unlike a cast that truncates toward zero, keeps instants before 1970 on the right day:
  // -1 falls on 1969-12-31 and leaves 86399 s, read as 23:59:59.
  sys_days date = floor<days>(instant);
  year_month_day ymd{date};
  hh_mm_ss<std::chrono::seconds> clock{instant - date};
  DateTime result;
  result.year_ = static_cast<int>(ymd.year());
  result.month_ = static_cast<int>(static_cast<unsigned>(ymd.month()));
  result.day_ = static_cast<int>(static_cast<unsigned>(ymd.day()));
  result.hour_ = static_cast<int>(clock.hours().count());
  result.minute_ = static_cast<int>(clock.minutes().count());
  result.second_ = static_cast<int>(clock.seconds().count());
  return result;
}

int64_t DateTime::Ticks() const {
  using namespace std::chrono;
  year_month_day ymd{std::chrono::year(year_), std::chrono::month(static_cast<unsigned>(month_)),
                     std::chrono::day(static_cast<unsigned>(day_))};
  int64_t unixSeconds =
      int64_t{sys_days(ymd).time_since_epoch().count()} * 86400 + hour_ * 3600 + minute_ * 60 + second_;
  // The default date gives 0: its -62'135'596'800 s times 10'000'000 cancels kUnixEpochTicks.
  return kUnixEpochTicks + unixSeconds * kTicksPerSecond;
}

void DateTime::BindLua(engine::lua::State& lua) {
  engine::lua::Class<DateTime>(lua, "Kestrin.Runtime.DateTime")
      .Property("Year", &DateTime::Year)
      .Property("Month", &DateTime::Month)
      .Property("Day", &DateTime::Day)
      .Property("Hour", &DateTime::Hour)
      .Property("Minute", &DateTime::Minute)
      .Property("Second", &DateTime::Second)
      .Property("Ticks", &DateTime::Ticks);
}

}  // namespace kestrin::runtime
