#pragma once
// An engine on a virtual clock with the timer, trusted-time and id statics fresh.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/log/log.h"
#include "runtime/core/time/id_generater.h"
#include "runtime/core/time/tester_whitelist.h"
#include "runtime/core/time/time_helper.h"
#include "runtime/core/time/timer.h"
#include "runtime/core/time/trusted_time_store.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::testing {

// Stamps in memory; counts the saves.
class MemoryTimeStore final : public runtime::TrustedTimeStore {
 public:
  bool Has(std::string_view item) const override { return items.contains(std::string(item)); }
  std::optional<std::string> Load(std::string_view item, std::string_view defaultValue) const override {
    auto it = items.find(std::string(item));
    return it == items.end() ? std::string(defaultValue) : it->second;
  }
  void Store(std::string_view item, std::string_view value) override { items[std::string(item)] = value; }
  void Save() override { ++saves; }

  std::map<std::string, std::string> items;
  int saves = 0;
};

class FixedWhitelist final : public runtime::TesterWhitelist {
 public:
  explicit FixedWhitelist(bool listed) : listed_(listed) {}
  bool IsWhitelistDevice() const override { return listed_; }

 private:
  bool listed_;
};

class TimeTest : public EngineTest {
 protected:
  TimeTest() {
    ResetStatics();
    runtime::Log::SetLogLevel(runtime::Log::LogLevel::Info);
  }
  ~TimeTest() override { ResetStatics(); }

  static void ResetStatics() {
    runtime::Timer::ResetStatics();
    runtime::TimeHelper::ResetStatics();
    runtime::IdGenerater::ResetStatics();
  }

  // Runs one frame that ends `ms` of real time after start-up (the timer clock).
  void StepTo(int64_t ms) {
    engine().Step(static_cast<double>(ms) / 1000.0 - engine().time().realtimeSinceStartup());
    ASSERT_EQ(static_cast<int64_t>(engine().time().realtimeSinceStartup() * 1000.0), ms);
  }
  // A frame at `ms`, then one Tick of the timers.
  void TickAt(int64_t ms) {
    StepTo(ms);
    runtime::Timer::Tick(0);
  }
};

}  // namespace kestrin::testing
