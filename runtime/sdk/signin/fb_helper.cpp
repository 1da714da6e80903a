#include "runtime/sdk/signin/fb_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& FBHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<FBHelper>("Kestrin.Runtime.FBHelper");
  return type;
}

void FBHelper::Init(std::function<void(bool)>) {}

void FBHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<FBHelper>(lua, "Kestrin.Runtime.FBHelper")
      .Base<KestrinComponent>()
      .Method("Init", &FBHelper::Init)
      .Params({"onDone"});
}

}  // namespace kestrin::runtime
