/*
 * Answers typed reads of the packaged configuration by turning a name and a platform flag into one
 * table key, which goes to the config manager. The calls that take a name, from C++ or Lua, build
 * that key in Key, so an empty name fails the same way in each. Creating the component makes the
 * server configuration's manager but loads no entries; LoadConfigs or ReloadConfigs has to run
 * before the getters find a key.
 */
#include "runtime/resources/config/config_component.h"

#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/time/time_helper.h"
#include "runtime/resources/paths/path.h"
#include "runtime/resources/server_config/server_config_manager.h"

namespace kestrin::runtime {

const engine::TypeInfo& ConfigComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ConfigComponent>("Kestrin.Runtime.ConfigComponent");
  return type;
}

void ConfigComponent::OnCreate() {
  // Filled before TimeHelper receives it; in the other order a null pointer would be passed.
  serverConfigManager_ = std::make_shared<ServerConfigManager>(*this);
  // Developer time mode follows the tester white list of the server configuration.
  TimeHelper::SetTesterWhitelist(serverConfigManager_);
}

// Loading twice appends: a key with [1, 2] then holds [1, 2, 1, 2], and since reads use index 0 or
// 1, the first load stays in view.
void ConfigComponent::LoadConfigs() { manager_.LoadConfigs(Path::Json::GetRootDirectoryRelativePath(), "Configs"); }

void ConfigComponent::ReloadConfigs() {
  // Cleared first so that new values land at index 0 and 1. If the load then throws, the table
  // stays empty.
  manager_.RemoveAllConfigs();
  LoadConfigs();
}

std::string ConfigComponent::Key(const std::string& configName, bool onPlatform) {
  // Tested before the suffix is added: an empty name with `onPlatform` would become "Android" and
  // pass the manager's own check for empty names.
  if (configName.empty()) throw KestrinException("configName 无效。");
  return onPlatform ? configName + GetCurBuildPlatformName() : configName;
}

bool ConfigComponent::HasConfig(const std::string& configName, bool onPlatform) const {
  return manager_.HasConfig(Key(configName, onPlatform));
}
// Touches one key only: "Url" with `onPlatform` removes "UrlAndroid" and leaves "Url".
bool ConfigComponent::RemoveConfig(const std::string& configName, bool onPlatform) {
  return manager_.RemoveConfig(Key(configName, onPlatform));
}
// There is no fall back from the platform key to the plain one: when "UrlAndroid" is missing the
// read raises, even if "Url" exists.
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
  using C = ConfigComponent;
  using Name = std::optional<std::string>;
  engine::lua::Class<ConfigComponent>(lua, "Kestrin.Runtime.ConfigComponent")
      .Base<KestrinComponent>()
      .Method("LoadConfigs", &ConfigComponent::LoadConfigs)
      .Method("ReloadConfigs", &ConfigComponent::ReloadConfigs)
      // A nil name is refused like an empty one, with the component's own error.
      .Method("HasConfig", [](C& c, Name name, bool onPlatform) { return c.HasConfig(name.value_or(""), onPlatform); })
      .Params({"configName", "onPlatform"})
      .Method("RemoveConfig",
              [](C& c, Name name, bool onPlatform) { return c.RemoveConfig(name.value_or(""), onPlatform); })
      .Params({"configName", "onPlatform"})
      .Method("GetBool", [](C& c, Name name, bool onPlatform) { return c.GetBool(name.value_or(""), onPlatform); })
      .Params({"configName", "onPlatform"})
      .Method("GetInt", [](C& c, Name name, bool onPlatform) { return c.GetInt(name.value_or(""), onPlatform); })
      .Params({"configName", "onPlatform"})
      .Method("GetFloat", [](C& c, Name name, bool onPlatform) { return c.GetFloat(name.value_or(""), onPlatform); })
      .Params({"configName", "onPlatform"})
      .Method("GetString", [](C& c, Name name, bool onPlatform) { return c.GetString(name.value_or(""), onPlatform); })
      .Params({"configName", "onPlatform"})
      .Property("ServerConfigManager", [](C& self) { return self.GetServerConfigManager(); })
      // Both forms: Root.Config:GetCurBuildPlatformName() and the static call.
      .Method("GetCurBuildPlatformName", [](C&) { return GetCurBuildPlatformName(); })
      .StaticMethod("GetCurBuildPlatformName", &ConfigComponent::GetCurBuildPlatformName);
}

}  // namespace kestrin::runtime
