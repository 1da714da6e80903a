/*
 * Builds ids by adding an application id, the local time in seconds and a running counter into one
 * 64-bit word. The application id and the counter are process-wide statics without a lock, and
 * each GenerateId call advances the counter.
 */
#include "runtime/core/time/id_generater.h"

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/core/time/date_time.h"

namespace kestrin::runtime {
namespace {

int64_t g_appId = 0;
uint16_t g_counter = 0;

}  // namespace

int64_t IdGenerater::AppId() { return g_appId; }

void IdGenerater::SetAppId(int64_t appId) { g_appId = appId; }

int64_t IdGenerater::GenerateId() {
  // Raised before use, so the first id after a reset carries 1; past 65535 it returns to 0.
  ++g_counter;
  const engine::Clock& clock = engine::Engine::Current().time().clock();
  int64_t localMs = clock.WallClockMs() + int64_t{clock.TimeZoneOffsetSeconds()} * 1000;
  // Unix milliseconds become ticks since 0001-01-01; the division below then drops the part of a
  // second, so a localMs of 1500 counts as 62'135'596'801 s.
  int64_t localTicks = DateTime::kUnixEpochTicks + localMs * DateTime::kTicksPerMillisecond;
  // Unsigned, so that the overlapping fields wrap instead of overflowing.
  uint64_t id = (static_cast<uint64_t>(g_appId) << 48) +
                (static_cast<uint64_t>(localTicks / DateTime::kTicksPerSecond) << 16) + g_counter;
  return static_cast<int64_t>(id);
}

int IdGenerater::GetAppIdFromId(int64_t id) { return static_cast<int32_t>(id >> 48); }

void IdGenerater::ResetStatics() {
  g_appId = 0;
  g_counter = 0;
}

void IdGenerater::BindLua(engine::lua::State& lua) {
  engine::lua::Class<IdGenerater>(lua, "Kestrin.Runtime.IdGenerater")
      .StaticProperty("AppId", &IdGenerater::AppId, &IdGenerater::SetAppId)
      .StaticMethod("GenerateId", &IdGenerater::GenerateId)
      .StaticMethod("GetAppIdFromId", &IdGenerater::GetAppIdFromId)
      .Params({"id"});
}

}  // namespace kestrin::runtime
