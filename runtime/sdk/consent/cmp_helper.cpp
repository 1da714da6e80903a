#include "runtime/sdk/consent/cmp_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& CMPHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<CMPHelper>("Kestrin.Runtime.CMPHelper");
  return type;
}

bool CMPHelper::Init() { return false; }

void CMPHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<CMPHelper>(lua, "Kestrin.Runtime.CMPHelper")
      .Base<KestrinComponent>()
      .Method("Init", &CMPHelper::Init);
}

}  // namespace kestrin::runtime
