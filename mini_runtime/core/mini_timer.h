#pragma once
// Time stamps for the mini game's scripts, in whole seconds since 1970-01-01 00:00. 64-bit
// throughout, so that stamps past 2038 do not wrap.

#include <cstdint>

#include "engine/lua/fwd.h"
#include "runtime/core/time/date_time.h"

namespace kestrin::mini {

class MiniTimer {
 public:
  // Seconds from 1970-01-01 00:00 UTC to now (the engine's wall clock), rounded down.
  static int64_t GetUTC0TimeStamp();
  // The local clock reading as seconds from 1970-01-01 00:00 (UTC seconds plus the local
  // offset at that moment): of now for 0, else of the UTC moment `utc0Seconds`.
  static int64_t GetLocalTimeStamp(int64_t utc0Seconds);
  // 1970-01-01 00:00 plus `seconds`, with no time zone; the zero date-time for seconds <= 0.
  static runtime::DateTime GetDateTime(int64_t seconds);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
