#include "runtime/core/config/config_component.h"

#include "engine/lua/lua.h"
#include "runtime/core/paths/path.h"
#include "runtime/core/time/time_helper.h"
#include "runtime/resources/server_config/server_config_manager.h"

namespace kestrin::runtime {

const engine::TypeInfo& ConfigComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ConfigComponent>("Kestrin.Runtime.ConfigComponent");
  return type;
}

void ConfigComponent::OnCreate() {
  serverConfigManager_ = std::make_shared<ServerConfigManager>(*this);
  // Developer time mode follows the tester white list of the server configuration.
  TimeHelper::SetTesterWhitelist(serverConfigManager_);
}

void ConfigComponent::LoadConfigs() { manager_.LoadConfigs(Path::Json::GetRootDirectoryRelativePath(), "Configs"); }

void ConfigComponent::ReloadConfigs() {
  manager_.RemoveAllConfigs();
  LoadConfigs();
}

bool ConfigComponent::HasConfig(const std::string& configName, bool onPlatform) const {
  return manager_.HasConfig(Key(configName, onPlatform));
}
bool ConfigComponent::RemoveConfig(const std::string& configName, bool onPlatform) {
  return manager_.RemoveConfig(Key(configName, onPlatform));
}
bool ConfigComponent::GetBool(const std::string& configName, bool onPlatform) const {
  return manager_.GetBool(Key(configName, onPlatform));
}
int ConfigComponent::GetInt(const std::string& configName, bool onPlatform) const {
  return manager_.GetInt(Key(configName, onPlatform));
}
float ConfigComponent::GetFloat(const std::string& configName, bool onPlatform) const {
  return manager_.GetFloat(Key(configName, onPlatform));
}
std::string ConfigComponent::GetString(const std::string& configName, bool onPlatform) const {
  return manager_.GetString(Key(configName, onPlatform));
}

void ConfigComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<ConfigComponent>(lua, "Kestrin.Runtime.ConfigComponent")
      .Base<KestrinComponent>()
      .Method("LoadConfigs", &ConfigComponent::LoadConfigs)
      .Method("ReloadConfigs", &ConfigComponent::ReloadConfigs)
      .Method("HasConfig", &ConfigComponent::HasConfig)
      .Method("RemoveConfig", &ConfigComponent::RemoveConfig)
      .Method("GetBool", &ConfigComponent::GetBool)
      .Method("GetInt", &ConfigComponent::GetInt)
      .Method("GetFloat", &ConfigComponent::GetFloat)
      .Method("GetString", &ConfigComponent::GetString)
      .Property("ServerConfigManager", [](ConfigComponent& self) { return self.GetServerConfigManager(); })
      .StaticMethod("GetCurBuildPlatformName", &ConfigComponent::GetCurBuildPlatformName);
}

}  // namespace kestrin::runtime
