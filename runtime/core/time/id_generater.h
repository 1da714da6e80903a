#pragma once
// 64-bit identifiers of timers and sound fades: the application id in the top 16 bits,
// then the local time in seconds and a 16-bit counter. Main thread only.

#include <cstdint>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class IdGenerater {
 public:
  static int64_t AppId();
  static void SetAppId(int64_t appId);

  // AppId * 2^48 + (local seconds since 0001-01-01) * 2^16 + counter, added with 64-bit
  // wrap-around. The seconds take about 36 bits, so a non-zero AppId overlaps them; the
  // counter wraps after 65536 ids, so within one second ids then repeat.
  static int64_t GenerateId();
  // The top bits of `id` (arithmetic shift by 48), truncated to 32 bits.
  static int GetAppIdFromId(int64_t id);

  // AppId 0 and the counter at 0, for a fresh start in the same process (tests).
  static void ResetStatics();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
