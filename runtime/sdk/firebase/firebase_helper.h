#pragma once
// The Firebase bridge: push messages and their token, Firebase analytics, crash reports
// and Google sign-in. The SDK answers on its own threads; the bridge continues every
// answer on the main thread. The token reaches the attribution bridge at every token
// event and the script at most once; messages reach the script only while it listens.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/firebase_sdk.h"
#include "runtime/core/analytics/tga_value.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

struct FirebaseAuthResultData {
  bool result = false;
  std::optional<std::string> userId, userName;

  static void BindLua(engine::lua::State& lua);
};

class FirebaseHelper : public KestrinComponent {
  KESTRIN_OBJECT(FirebaseHelper, KestrinComponent)

 public:
  FirebaseHelper();
  ~FirebaseHelper() override;

  // Checks the device's services; when they are available, registers for messaging and
  // asks for the token. A failed check leaves the bridge inert for the run.
  void Init();
  // A Firebase analytics event: doubles as numbers, other values as their text; empty
  // keys and null values are dropped. Nothing before InitSuccess.
  void Track(const std::string& eventName, const TgaProperties* properties);
  // The analytics user id, and the crash reports' when they are collected.
  void SetAccountID(const std::string& accountID);
  void SubscribeAsync(const std::string& topic);
  void UnsubscribeAsync(const std::string& topic);
  // Asks for the current token; the answer may reach the script (once per run).
  void UpdateTokenAsync();
  // Google sign-in; `callback` (may be empty) hears the result on the main thread.
  void SigninWithGoogle(std::function<void(std::shared_ptr<FirebaseAuthResultData>)> callback);
  void SignOut();

  bool InitSuccess() const { return initSuccess_; }
  const std::string& TokenReceived() const { return tokenReceived_; }
  // Raise the crash-report test exception once, in the first frame after start-up.
  bool TestFirebaseCrashlytics() const { return testFirebaseCrashlytics_; }
  void SetTestFirebaseCrashlytics(bool value) { testFirebaseCrashlytics_ = value; }

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null; set before Init.
  engine::sdk::FirebaseSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::FirebaseSdk> sdk) { sdk_ = std::move(sdk); }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  class Listener;

  void OnDependenciesChecked(engine::sdk::DependencyStatus status);
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const engine::sdk::FirebaseMessage& message);
  void DeliverTokenToLua();
  // Runs `step` on the main thread later, unless the bridge is gone by then.
  void OnMainThread(std::function<void(FirebaseHelper&)> step);

  bool initSuccess_ = false;
  bool testFirebaseCrashlytics_ = false;
  bool tokenDelivered_ = false;
  std::string tokenReceived_;
  std::shared_ptr<engine::sdk::FirebaseSdk> sdk_;
  std::unique_ptr<Listener> listener_;
};

}  // namespace kestrin::runtime
