/*
 * Shifts Unix seconds to local time and turns a count of seconds into calendar fields. GetDateTime
 * applies no zone, so a caller who wants local fields passes it the result of GetLocalTimeSeconds.
 */
#include "runtime/core/time/local_time.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {
namespace {

// Rounds toward minus infinity, where `/` rounds toward zero: -1500 by 1000 has quotient -1, a
// remainder and unlike signs, so the result is -2.
int64_t FloorDiv(int64_t value, int64_t divisor) {
  int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

int LocalTime::GetLocalTimeSeconds(int UTC0Seconds) {
  const engine::Clock& clock = engine::Engine::Current().time().clock();
  if (UTC0Seconds != 0) {
    // Widened before the multiplication, because present-day seconds times 1000 do not fit an int.
    int64_t offset = clock.TimeZoneOffsetSecondsAt(int64_t{UTC0Seconds} * 1000);
    return static_cast<int>(int64_t{UTC0Seconds} + offset);
  }
  int64_t localMs = clock.WallClockMs() + int64_t{clock.TimeZoneOffsetSeconds()} * 1000;
  return static_cast<int>(FloorDiv(localMs, 1000));
}

DateTime LocalTime::GetDateTime(int seconds) {
  if (seconds <= 0) return DateTime();
  return DateTime::FromUnixSeconds(seconds);
}

void LocalTime::BindLua(engine::lua::State& lua) {
  engine::lua::Class<LocalTime>(lua, "Kestrin.Runtime.LocalTime")
      .StaticMethod("GetLocalTimeSeconds", &LocalTime::GetLocalTimeSeconds)
      .Params({"utc0Seconds:s"})
      .StaticMethod("GetDateTime", [](int seconds) { return std::make_shared<DateTime>(GetDateTime(seconds)); })
      .Params({"seconds:s"});
}

}  // namespace kestrin::runtime
