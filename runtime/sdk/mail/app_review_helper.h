#pragma once
// The entry point of the store's in-app review prompt. This platform's entry answers that
// it has none; the store's review flow is there for a build whose scripts start it.

#include <memory>
#include <string>

#include "engine/sdk/review_sdk.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class AppReviewHelper : public KestrinComponent {
  KESTRIN_OBJECT(AppReviewHelper, KestrinComponent)

 public:
  // Writes "此平台不支持应用内评论引导！！！" to the engine's console log; `appId` is not used.
  void OpenReviews(const std::string& appId);
  // The store's in-app review flow, each line on the engine's console log: "OpenAndroidReview
  // Start"; the flow is requested ("requestFlowOperation error:{name}" ends it) and then
  // launched over the game ("launchFlowOperation error:{name}", else "OpenAndroidReview
  // end"). The store answers in later frames. Nothing in the framework starts it.
  void OpenAndroidReview();

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null.
  engine::sdk::ReviewSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::ReviewSdk> sdk) { sdk_ = std::move(sdk); }

  static void BindLua(engine::lua::State& lua);

 private:
  std::shared_ptr<engine::sdk::ReviewSdk> sdk_ = std::make_shared<engine::sdk::ReviewSdkStandIn>();
};

}  // namespace kestrin::runtime
