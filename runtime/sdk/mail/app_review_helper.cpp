#include "runtime/sdk/mail/app_review_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& AppReviewHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<AppReviewHelper>("Kestrin.Runtime.AppReviewHelper");
  return type;
}

void AppReviewHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<AppReviewHelper>(lua, "Kestrin.Runtime.AppReviewHelper").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
