/*
 * Answers review requests from scripts on the engine's console log and runs the store's two-step
 * review flow, in which the launch is nested in the answer to the request.
 */
#include "runtime/sdk/mail/app_review_helper.h"

#include "engine/core/log.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& AppReviewHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<AppReviewHelper>("Kestrin.Runtime.AppReviewHelper");
  return type;
}

void AppReviewHelper::OpenReviews(const std::string&) { engine::EngineLog::Plain("此平台不支持应用内评论引导！！！"); }

void AppReviewHelper::OpenAndroidReview() {
  engine::EngineLog::Plain("OpenAndroidReview Start");
  // The SDK is held by the answers, so a later SetSdk does not pull it away mid-flow.
  std::shared_ptr<engine::sdk::ReviewSdk> sdk = sdk_;
  sdk->RequestReviewFlow([sdk](const std::string& error, const std::optional<engine::sdk::ReviewInfo>& info) {
    // Either sign of failure stops the flow before info is dereferenced. With no info and an empty
    // error, the logged line ends right after "error:".
    if (!error.empty() || !info) {
      engine::EngineLog::Plain("requestFlowOperation error:" + error);
      return;
    }
    sdk->LaunchReviewFlow(*info, [](const std::string& launchError) {
      engine::EngineLog::Plain(launchError.empty() ? std::string("OpenAndroidReview end")
                                                   : "launchFlowOperation error:" + launchError);
    });
  });
}

// A nil appId from a script arrives as an empty optional and is passed on as an empty string,
// since OpenReviews takes a plain string.
void AppReviewHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<AppReviewHelper>(lua, "Kestrin.Runtime.AppReviewHelper")
      .Base<KestrinComponent>()
      .Method("OpenReviews",
              [](AppReviewHelper& self, std::optional<std::string> appId) { self.OpenReviews(appId.value_or("")); })
      .Params({"appId"})
      .Method("OpenAndroidReview", &AppReviewHelper::OpenAndroidReview);
}

}  // namespace kestrin::runtime
