#include "runtime/sdk/mail/app_review_helper.h"

#include "engine/core/log.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& AppReviewHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<AppReviewHelper>("Kestrin.Runtime.AppReviewHelper");
  return type;
}

void AppReviewHelper::OpenReviews(const std::string&) { engine::EngineLog::Plain("此平台不支持应用内评论引导！！！"); }

void AppReviewHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<AppReviewHelper>(lua, "Kestrin.Runtime.AppReviewHelper")
      .Base<KestrinComponent>()
      .Method("OpenReviews",
              [](AppReviewHelper& self, std::optional<std::string> appId) { self.OpenReviews(appId.value_or("")); })
      .Params({"appId"});
}

}  // namespace kestrin::runtime
