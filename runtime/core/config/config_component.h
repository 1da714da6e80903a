#pragma once
// Typed read access to the packaged configuration "Configs". With `onPlatform` the key
// gets the platform name "Android" appended.

#include <memory>
#include <string>

#include "runtime/core/config/config_manager.h"
#include "runtime/core/root/kestrin_component.h"
#include "runtime/resources/server/server_config_manager.h"

namespace kestrin::runtime {

class ConfigComponent : public KestrinComponent {
  KESTRIN_OBJECT(ConfigComponent, KestrinComponent)

 public:
  // Loads the "Configs" asset of "Assets/Game/Jsons", appending to what is there; its
  // failures propagate (ConfigManager::LoadConfigs).
  void LoadConfigs();
  // Removes every entry, then loads again.
  void ReloadConfigs();
  bool HasConfig(const std::string& configName, bool onPlatform) const;
  bool RemoveConfig(const std::string& configName, bool onPlatform);
  bool GetBool(const std::string& configName, bool onPlatform) const;
  int GetInt(const std::string& configName, bool onPlatform) const;
  float GetFloat(const std::string& configName, bool onPlatform) const;
  std::string GetString(const std::string& configName, bool onPlatform) const;
  static std::string GetCurBuildPlatformName() { return "Android"; }

  ConfigManager& Manager() { return manager_; }
  // The results of the global server configuration.
  ServerConfigManager& GetServerConfigManager() { return *serverConfigManager_; }
  // Replaced by the server-configuration request, and by tests.
  void SetServerConfigManager(std::unique_ptr<ServerConfigManager> manager) {
    serverConfigManager_ = std::move(manager);
  }

  static void BindLua(engine::lua::State& lua);

 private:
  static std::string Key(const std::string& configName, bool onPlatform) {
    return onPlatform ? configName + GetCurBuildPlatformName() : configName;
  }

  ConfigManager manager_;
  std::unique_ptr<ServerConfigManager> serverConfigManager_ = std::make_unique<ServerConfigManager>();
};

}  // namespace kestrin::runtime
