#pragma once
// Trusted time: the server's time once one is known; before that, the device clock,
// trusted only when it agrees with the last saved server time and the device uptime.
// Testers get a developer time offset. Times are Unix milliseconds; main thread only,
// except GMT2UTC.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class TesterWhitelist;
class TrustedTimeStore;

class TimeHelper {
 public:
  // The current time: the server time when there is one, otherwise the corrected local
  // time plus the developer offset in developer time mode. The first read fixes the local
  // base from the device clock.
  static int64_t Time();
  static bool HasServerTime();
  // The last server time plus the real time run since it arrived; 0 without one.
  static int64_t ServerTime();

  // Makes `timestamp` the server time and saves the stamps. Ignored when it is <= 0 or
  // in developer time mode.
  static void SetupServerTime(int64_t timestamp);
  // Stores the device uptime and the server time as the stamps and saves them.
  static void ResetServerTimeOffset();
  // Stores the current time and the device uptime as the stamps and saves them; only
  // once a server time arrived or the local time was restored from the stamps.
  static void SaveServerTimeOffset();
  // Whether the game must reach the network to establish the time: false in developer
  // time mode or when the saved stamps restore a trusted local time; true on a fresh
  // installation, after a restart of the device, or when the clock drifted too far.
  static bool VerifyLocalTime();

  // Developer time mode only: shifts the current time so that it reads `setMilSecond` now.
  static void SetGmOffsetTime(int64_t setMilSecond, bool bSave);
  // Drops the developer offset (in any mode), storing the 0 when `bSave`.
  static void ResetGmTime(bool bSave);
  static bool IsChangeGmClientTime();

  // The local zone's offset from UTC in whole hours, truncated toward zero.
  static int GetClientTimeZone();
  // Milliseconds since the device booted, sleep included.
  static int64_t GetTimeSinceDeviceRestart();
  // Reads an HTTP date ("Tue, 15 Nov 1994 08:12:31 GMT") at its fixed positions as UTC.
  // On failure writes "Error while parsing date: ..." to the engine's error log, sets
  // `timestamp` to 0 and returns false; never throws. Safe on any thread.
  static bool GMT2UTC(std::string_view gmt, int64_t& timestamp);

  // The launcher's hooks: a pause saves the stamps, a resume does nothing.
  static void OnApplicationPause(bool isPause);
  static void OnApplicationQuit();

  // Developer time mode: a debug build, or a device on the server's tester white list.
  static bool IsGmTimeAllowed();
  // The developer offset (ms), whatever the mode.
  static int64_t AssistGmClientOffsetTime();

  // Where the stamps are kept; the stored settings (PersistComponent) when null or never set.
  static void SetStore(std::shared_ptr<TrustedTimeStore> store);
  // The tester white list; none (no tester) when null or never set.
  static void SetTesterWhitelist(std::shared_ptr<const TesterWhitelist> whitelist);
  // Forgets every static and both sources, for a fresh start in the same process (tests).
  static void ResetStatics();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
