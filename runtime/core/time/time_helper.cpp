#include "runtime/core/time/time_helper.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/constants.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/core/time/tester_whitelist.h"
#include "runtime/core/time/trusted_time_store.h"

namespace kestrin::runtime {
namespace {

constexpr std::string_view kServerTimeStamp = Constants::Persist::Common::ServerTimeStamp;
constexpr std::string_view kLastUpdateRealTime = Constants::Persist::Common::LastUpdateRealTime;
constexpr std::string_view kAssistGmClientOffsetTime = Constants::Persist::Common::AssistGmClientOffsetTime;
// The largest difference between the device clock and the saved server time carried
// forward by the uptime that still counts as the same clock.
constexpr uint64_t kMaxDriftMs = 120000;

struct TrustedTimeState {
  int64_t serverStamp = 0;  // the last server time handed in; 0 = none
  double serverAnchor = 0;  // real time since start-up (s) when it arrived
  int64_t localBase = 0;    // trusted local time (ms) at correctTimeCheckTime; 0 = not fixed yet
  double correctTimeCheckTime = 0;
  bool bRealCorrectClientTime = false;  // the local base came from the saved stamps
  int64_t assistGmClientOffsetTime = 0;
  std::shared_ptr<TrustedTimeStore> store;
  std::shared_ptr<const TesterWhitelist> whitelist;
};

TrustedTimeState& S() {
  static TrustedTimeState state;
  return state;
}

TrustedTimeStore& Store() {
  TrustedTimeState& s = S();
  if (!s.store) s.store = std::make_shared<PersistTrustedTimeStore>();
  return *s.store;
}

const engine::Clock& DeviceClock() { return engine::Engine::Current().time().clock(); }

double RealtimeSinceStartup() { return engine::Engine::Current().time().realtimeSinceStartup(); }

// Milliseconds of real time run since `since` (seconds since start-up).
int64_t MsSince(double since) { return static_cast<int64_t>((RealtimeSinceStartup() - since) * 1000.0); }

// Damaged stamps are refused with a warning rather than thrown: a throw would stop every
// later start at the same place, since the damaged value stays stored.
bool RefuseStamp(std::string_view item, const std::string& text) {
  Log::Warning("时间记录 {0} 无效：{1}", item, text);
  return false;
}

// A stored stamp as a 64-bit integer; nullopt (refused) when it is not decimal text.
std::optional<int64_t> ParseStamp(std::string_view item, const std::string& text) {
  int64_t value = 0;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(text.data(), last, value);
  if (text.empty() || error != std::errc() || end != last) {
    RefuseStamp(item, text);
    return std::nullopt;
  }
  return value;
}

// A stamp as stored, with "0" for one never stored; nullopt when it is unreadable.
std::optional<int64_t> LoadStamp(std::string_view item) {
  std::optional<std::string> text = Store().Load(item, "0");
  if (!text) return std::nullopt;  // the store has said why
  return ParseStamp(item, *text);
}

void StoreStamp(std::string_view item, int64_t value) { Store().Store(item, std::to_string(value)); }

void LoadGmOffset() {
  if (!TimeHelper::IsGmTimeAllowed()) return;
  S().assistGmClientOffsetTime = LoadStamp(kAssistGmClientOffsetTime).value_or(0);
}

void SaveGmOffset() {
  StoreStamp(kAssistGmClientOffsetTime, S().assistGmClientOffsetTime);
  Store().Save();
}

int64_t GetCorrectedLocalTime() {
  TrustedTimeState& s = S();
  if (s.localBase > 0) return s.localBase + MsSince(s.correctTimeCheckTime);
  s.localBase = DeviceClock().WallClockMs();
  s.correctTimeCheckTime = RealtimeSinceStartup();
  LoadGmOffset();
  return s.localBase;
}

// Carries the saved server time forward by the uptime run since it was saved, and makes
// it the local base when the device clock agrees with it.
bool TryRestoreTrustedTime() {
  std::optional<int64_t> savedUptime = LoadStamp(kLastUpdateRealTime);
  if (!savedUptime) return false;
  int64_t elapsed = 0;
  if (__builtin_sub_overflow(TimeHelper::GetTimeSinceDeviceRestart(), *savedUptime, &elapsed))
    return RefuseStamp(kLastUpdateRealTime, std::to_string(*savedUptime));
  if (elapsed < 0) {
    engine::EngineLog::Plain("重启手机后登陆需要联网 " + std::to_string(elapsed));
    return false;
  }
  std::optional<int64_t> stamp = LoadStamp(kServerTimeStamp);
  if (!stamp) return false;
  int64_t expected = 0;
  if (__builtin_add_overflow(*stamp, elapsed, &expected)) return RefuseStamp(kServerTimeStamp, std::to_string(*stamp));
  int64_t now = TimeHelper::Time();
  uint64_t drift = now >= expected ? static_cast<uint64_t>(now) - static_cast<uint64_t>(expected)
                                   : static_cast<uint64_t>(expected) - static_cast<uint64_t>(now);
  if (drift <= kMaxDriftMs) {
    TrustedTimeState& s = S();
    s.localBase = expected;
    s.correctTimeCheckTime = RealtimeSinceStartup();
    s.bRealCorrectClientTime = true;
    return true;
  }
  engine::EngineLog::Plain("时间不在配置的时间范围内需要联网(时间作弊) " + std::to_string(drift));
  return false;
}

// The month of an English three-letter name, told by the sum of its last two letters.
int MonthOf(int sum) {
  static constexpr std::pair<int, int> kMonths[] = {{199, 2}, {200, 12}, {211, 3}, {213, 9}, {215, 10}, {218, 5},
                                                    {220, 8}, {225, 7},  {226, 4}, {227, 6}, {229, 11}};
  for (auto [key, month] : kMonths)
    if (key == sum) return month;
  return 1;  // "Jan" gives 207; anything unknown counts as January too
}

// The number written at `from` in `count` digits, each digit worth the low four bits of
// its code (so no character is refused here; the range checks catch nonsense).
int NumberAt(std::string_view text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (static_cast<unsigned char>(text[i]) & 0x0F);
  return value;
}

// The Unix milliseconds of an HTTP date, or the reason it has none.
std::optional<int64_t> ParseHttpDate(std::string_view gmt, std::string& failure) {
  if (gmt.size() < 25) {
    failure = "the text is shorter than 25 characters";
    return std::nullopt;
  }
  int day = NumberAt(gmt, 5, 2);
  int month = MonthOf(static_cast<unsigned char>(gmt[9]) + static_cast<unsigned char>(gmt[10]));
  int year = NumberAt(gmt, 12, 4);
  int hour = NumberAt(gmt, 17, 2), minute = NumberAt(gmt, 20, 2), second = NumberAt(gmt, 23, 2);
  using namespace std::chrono;
  year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  if (year < 1 || year > 9999 || !date.ok()) {
    failure = "year, month and day describe no date";
    return std::nullopt;
  }
  if (hour > 23 || minute > 59 || second > 59) {
    failure = "hour, minute and second describe no time of day";
    return std::nullopt;
  }
  int64_t days = sys_days(date).time_since_epoch().count();
  return ((days * 24 + hour) * 60 + minute) * 60000 + second * 1000;
}

}  // namespace

int64_t TimeHelper::Time() {
  if (HasServerTime()) return ServerTime();
  int64_t local = GetCorrectedLocalTime();
  return IsGmTimeAllowed() ? local + S().assistGmClientOffsetTime : local;
}

bool TimeHelper::HasServerTime() { return S().serverStamp > 0; }

int64_t TimeHelper::ServerTime() {
  TrustedTimeState& s = S();
  if (s.serverStamp <= 0) return 0;
  return s.serverStamp + MsSince(s.serverAnchor);
}

void TimeHelper::SetupServerTime(int64_t timestamp) {
  if (timestamp <= 0 || IsGmTimeAllowed()) return;
  TrustedTimeState& s = S();
  s.serverStamp = timestamp;
  s.serverAnchor = RealtimeSinceStartup();
  ResetServerTimeOffset();
}

void TimeHelper::ResetServerTimeOffset() {
  StoreStamp(kLastUpdateRealTime, GetTimeSinceDeviceRestart());
  StoreStamp(kServerTimeStamp, ServerTime());
  Store().Save();
}

void TimeHelper::SaveServerTimeOffset() {
  TrustedTimeState& s = S();
  if (!(HasServerTime() || s.bRealCorrectClientTime)) return;
  StoreStamp(kServerTimeStamp, Time());
  StoreStamp(kLastUpdateRealTime, GetTimeSinceDeviceRestart());
  Store().Save();
}

bool TimeHelper::VerifyLocalTime() {
  if (IsGmTimeAllowed()) return false;
  if (!Store().Has(kServerTimeStamp)) {
    engine::EngineLog::Plain("删除包后，首次登陆，需要联网");
    return true;
  }
  if (TryRestoreTrustedTime()) return false;
  engine::EngineLog::Plain("重启手机后登陆需要联网");
  return true;
}

void TimeHelper::SetGmOffsetTime(int64_t setMilSecond, bool bSave) {
  if (!IsGmTimeAllowed()) return;
  int64_t local = GetCorrectedLocalTime();
  S().assistGmClientOffsetTime = setMilSecond - local;
  if (bSave) SaveGmOffset();
}

void TimeHelper::ResetGmTime(bool bSave) {
  S().assistGmClientOffsetTime = 0;
  if (bSave) SaveGmOffset();
}

bool TimeHelper::IsChangeGmClientTime() { return S().assistGmClientOffsetTime != 0; }

int TimeHelper::GetClientTimeZone() { return DeviceClock().TimeZoneOffsetSeconds() / 3600; }

int64_t TimeHelper::GetTimeSinceDeviceRestart() { return DeviceClock().UptimeMs(); }

bool TimeHelper::GMT2UTC(std::string_view gmt, int64_t& timestamp) {
  std::string failure;
  std::optional<int64_t> parsed = ParseHttpDate(gmt, failure);
  if (!parsed) {
    engine::EngineLog::Error("Error while parsing date: " + failure);
    timestamp = 0;
    return false;
  }
  timestamp = *parsed;
  return true;
}

void TimeHelper::OnApplicationPause(bool isPause) {
  if (isPause) SaveServerTimeOffset();
}

void TimeHelper::OnApplicationQuit() { SaveServerTimeOffset(); }

bool TimeHelper::IsGmTimeAllowed() {
  if (LauncherComponent::DebugMode()) return true;
  const auto& whitelist = S().whitelist;
  return whitelist && whitelist->IsWhitelistDevice();
}

int64_t TimeHelper::AssistGmClientOffsetTime() { return S().assistGmClientOffsetTime; }

void TimeHelper::SetStore(std::shared_ptr<TrustedTimeStore> store) { S().store = std::move(store); }

void TimeHelper::SetTesterWhitelist(std::shared_ptr<const TesterWhitelist> whitelist) {
  S().whitelist = std::move(whitelist);
}

void TimeHelper::ResetStatics() { S() = TrustedTimeState{}; }

void TimeHelper::BindLua(engine::lua::State& lua) {
  using T = TimeHelper;
  engine::lua::Class<T>(lua, "Kestrin.Runtime.TimeHelper")
      .StaticProperty("Time", &T::Time)
      .StaticProperty("HasServerTime", &T::HasServerTime)
      .StaticProperty("ServerTime", &T::ServerTime)
      .StaticMethod("SetupServerTime", &T::SetupServerTime)
      .Params({"timestamp:ms"})
      .StaticMethod("ResetServerTimeOffset", &T::ResetServerTimeOffset)
      .StaticMethod("SaveServerTimeOffset", &T::SaveServerTimeOffset)
      .StaticMethod("VerifyLocalTime", &T::VerifyLocalTime)
      .StaticMethod("SetGmOffsetTime", &T::SetGmOffsetTime)
      .Params({"offset:ms", "save"})
      .StaticMethod("ResetGmTime", &T::ResetGmTime)
      .Params({"save"})
      .StaticMethod("IsChangeGmClientTime", &T::IsChangeGmClientTime)
      .StaticMethod("GetClientTimeZone", &T::GetClientTimeZone)
      .StaticMethod("GetTimeSinceDeviceRestart", &T::GetTimeSinceDeviceRestart)
      // The out parameter comes back as a second result: ok, timestamp = GMT2UTC(text).
      .StaticMethod("GMT2UTC",
                    [](std::optional<std::string> gmt) {
                      int64_t timestamp = 0;
                      bool ok = GMT2UTC(gmt.value_or(std::string()), timestamp);
                      return std::tuple<bool, int64_t>(ok, timestamp);
                    })
      .Params({"gmt"})
      .StaticMethod("OnApplicationPause", &T::OnApplicationPause)
      .Params({"isPause"})
      .StaticMethod("OnApplicationQuit", &T::OnApplicationQuit);
}

}  // namespace kestrin::runtime
