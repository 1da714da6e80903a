#include "runtime/sdk/signin/apple_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& AppleHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<AppleHelper>("Kestrin.Runtime.AppleHelper");
  return type;
}

void AppleHelper::Init() {}

void AppleHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<AppleHelper>(lua, "Kestrin.Runtime.AppleHelper")
      .Base<KestrinComponent>()
      .Method("Init", &AppleHelper::Init);
}

}  // namespace kestrin::runtime
