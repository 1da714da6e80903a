/*
 * Turns the engine's wall clock, which counts milliseconds, into whole-second stamps and
 * date-times for scripts. Both stamp methods round through FloorDiv, and GetDateTime goes from a
 * stamp to a date-time without touching the clock.
 */
#include "mini_runtime/core/mini_timer.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/lua/lua.h"

namespace kestrin::mini {
namespace {

// 9999-12-31 23:59:59, the last second a date-time can hold.
constexpr int64_t kLastSecond = 253'402'300'799;

// C++ division truncates towards zero, which would round moments before 1970 up. For -1500 and
// 1000 the quotient is -1 with remainder -500, so the result becomes -2.
int64_t FloorDiv(int64_t value, int64_t divisor) {
  int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

const engine::Clock& WallClock() { return engine::Engine::Current().time().clock(); }

}  // namespace

int64_t MiniTimer::GetUTC0TimeStamp() { return FloorDiv(WallClock().WallClockMs(), 1000); }

int64_t MiniTimer::GetLocalTimeStamp(int64_t utc0Seconds) {
  const engine::Clock& clock = WallClock();
  if (utc0Seconds == 0) return FloorDiv(clock.WallClockMs() + int64_t{clock.TimeZoneOffsetSeconds()} * 1000, 1000);
  // The clamp comes before the multiplication by 1000, which could otherwise overflow. The offset
  // is added afterwards, so a result may pass the limit by that offset.
  utc0Seconds = std::clamp<int64_t>(utc0Seconds, -kLastSecond, kLastSecond);
  return utc0Seconds + clock.TimeZoneOffsetSecondsAt(utc0Seconds * 1000);
}

runtime::DateTime MiniTimer::GetDateTime(int64_t seconds) {
  if (seconds <= 0) return runtime::DateTime();
  return runtime::DateTime::FromUnixSeconds(std::min(seconds, kLastSecond));
}

void MiniTimer::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniTimer>(lua, "Kestrin.MiniRuntime.MiniTimer")
      .StaticMethod("GetUTC0TimeStamp", &MiniTimer::GetUTC0TimeStamp)
      .StaticMethod("GetLocalTimeStamp", &MiniTimer::GetLocalTimeStamp)
      .Params({"utc0Seconds:s"})
      .StaticMethod("GetDateTime",
                    [](int64_t seconds) { return std::make_shared<runtime::DateTime>(GetDateTime(seconds)); })
      .Params({"seconds:s"});
}

}  // namespace kestrin::mini
