#pragma once
// The bridge to push messages and crash reports.

#include "runtime/core/root/kestrin_component.h"

namespace kestrin::runtime {

class FirebaseHelper : public KestrinComponent {
  KESTRIN_OBJECT(FirebaseHelper, KestrinComponent)

 public:
  // Starts messaging and crash reports. The SDK connection is not built yet: it does
  // nothing.
  void Init();

  // Raise the crash-report test exception once after start-up.
  bool TestFirebaseCrashlytics() const { return testFirebaseCrashlytics_; }
  void SetTestFirebaseCrashlytics(bool value) { testFirebaseCrashlytics_ = value; }

  static void BindLua(engine::lua::State& lua);

 private:
  bool testFirebaseCrashlytics_ = false;
};

}  // namespace kestrin::runtime
