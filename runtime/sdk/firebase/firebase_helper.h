#pragma once
// The bridge to push messages and crash reports.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class FirebaseHelper : public KestrinComponent {
  KESTRIN_OBJECT(FirebaseHelper, KestrinComponent)

 public:
  // Starts messaging and crash reports. The SDK connection is not built yet: it does
  // nothing.
  void Init();

  // Whether the crash-report test exception is raised once after start-up.
  bool TestFirebaseCrashlytics() const { return testFirebaseCrashlytics_; }
  void SetTestFirebaseCrashlytics(bool value) { testFirebaseCrashlytics_ = value; }

  static void BindLua(engine::lua::State& lua);

 private:
  bool testFirebaseCrashlytics_ = false;
};

}  // namespace kestrin::runtime
