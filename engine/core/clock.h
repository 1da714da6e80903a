#pragma once
// Device clocks: the wall clock, the uptime since boot (which ignores changes of the
// device clock) and the time zone. Tests replace them with a ManualClock.

#include <atomic>
#include <cstdint>

namespace kestrin::engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Unix time in milliseconds.
  virtual int64_t WallClockMs() const = 0;
  // Milliseconds since the device booted, counting sleep.
  virtual int64_t UptimeMs() const = 0;
  // Offset of local time from UTC, in seconds.
  virtual int TimeZoneOffsetSeconds() const = 0;
  // Offset of local time from UTC at the instant `unixMs`, in seconds (daylight saving
  // differs by date). A clock with one fixed zone answers its current offset.
  virtual int TimeZoneOffsetSecondsAt(int64_t /*unixMs*/) const { return TimeZoneOffsetSeconds(); }
};

class SystemClock final : public Clock {
 public:
  int64_t WallClockMs() const override;
  int64_t UptimeMs() const override;
  int TimeZoneOffsetSeconds() const override;
  int TimeZoneOffsetSecondsAt(int64_t unixMs) const override;
};

// Every value is set by hand; safe to read from any thread.
class ManualClock final : public Clock {
 public:
  int64_t WallClockMs() const override { return wallMs_; }
  int64_t UptimeMs() const override { return uptimeMs_; }
  int TimeZoneOffsetSeconds() const override { return zoneSeconds_; }

  void SetWallClockMs(int64_t ms) { wallMs_ = ms; }
  void SetUptimeMs(int64_t ms) { uptimeMs_ = ms; }
  void SetTimeZoneOffsetSeconds(int seconds) { zoneSeconds_ = seconds; }
  void AdvanceMs(int64_t ms) {
    wallMs_ += ms;
    uptimeMs_ += ms;
  }

 private:
  std::atomic<int64_t> wallMs_{1'700'000'000'000};
  std::atomic<int64_t> uptimeMs_{10'000'000};
  std::atomic<int> zoneSeconds_{0};
};

}  // namespace kestrin::engine
