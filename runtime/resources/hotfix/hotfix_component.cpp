#include "runtime/resources/hotfix/hotfix_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& HotfixComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<HotfixComponent>("Kestrin.Runtime.HotfixComponent");
  return type;
}

engine::Task<> HotfixManager::ReadyLoadAbConfigs() { co_return; }

HotfixComponent::HotfixComponent()
    : hotfixManager_(std::make_unique<HotfixManager>()), groupManager_(std::make_unique<BundleGroupManager>()) {}

HotfixComponent::~HotfixComponent() = default;

void HotfixComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<HotfixComponent>(lua, "Kestrin.Runtime.HotfixComponent")
      .Base<KestrinComponent>()
      .Property("Version", &HotfixComponent::Version)
      .Property("AppVersion", &HotfixComponent::AppVersion)
      .Property("ResVersion", &HotfixComponent::ResVersion);
}

}  // namespace kestrin::runtime
