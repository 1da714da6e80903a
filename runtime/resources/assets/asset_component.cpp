#include "runtime/resources/assets/asset_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& AssetComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<AssetComponent>("Kestrin.Runtime.AssetComponent");
  return type;
}

void AssetComponent::LoadManifest() {}

void AssetComponent::ForceUnloadUnusedAssets() {}

void AssetComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<AssetComponent>(lua, "Kestrin.Runtime.AssetComponent")
      .Base<KestrinComponent>()
      .Method("ForceUnloadUnusedAssets", &AssetComponent::ForceUnloadUnusedAssets);
}

}  // namespace kestrin::runtime
