#pragma once
// The social sign-in bridge.

#include <functional>
#include <memory>

#include "engine/sdk/facebook_sdk.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class FBHelper : public KestrinComponent {
  KESTRIN_OBJECT(FBHelper, KestrinComponent)

 public:
  // Initialises the social SDK; `callback(initialised)` may be empty. The SDK connection
  // is not built yet: it does nothing and calls nothing.
  void Init(std::function<void(bool)> callback);

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null.
  engine::sdk::FacebookSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::FacebookSdk> sdk) { sdk_ = std::move(sdk); }

  static void BindLua(engine::lua::State& lua);

 private:
  std::shared_ptr<engine::sdk::FacebookSdk> sdk_ = std::make_shared<engine::sdk::FacebookSdkStandIn>();
};

}  // namespace kestrin::runtime
