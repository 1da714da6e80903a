#include "runtime/sdk/analytics/tga_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& TGAHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TGAHelper>("Kestrin.Runtime.TGAHelper");
  return type;
}

void TGAHelper::Track(const std::string&, TgaProperties*, bool) {}

void TGAHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TGAHelper>(lua, "Kestrin.Runtime.TGAHelper").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
