#pragma once
// Conversions between Unix seconds and the local calendar. Main thread only.

#include "engine/lua/fwd.h"
#include "runtime/core/time/date_time.h"

namespace kestrin::runtime {

class LocalTime {
 public:
  // `UTC0Seconds` plus the local zone's offset at that instant, in whole seconds; for 0,
  // the local time now in seconds since 1970-01-01 (floored).
  static int GetLocalTimeSeconds(int UTC0Seconds);
  // 1970-01-01 00:00:00 plus `seconds`, with no time zone; the zero date for seconds <= 0.
  static DateTime GetDateTime(int seconds);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
