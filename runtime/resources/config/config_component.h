#pragma once
// Typed read access to the packaged configuration "Configs". With `onPlatform` the key
// gets the platform name "Android" appended.

#include <memory>
#include <string>

#include "runtime/core/components/kestrin_component.h"
#include "runtime/resources/config/config_manager.h"

namespace kestrin::runtime {

class ServerConfigManager;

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
  // The global server configuration's results; made when the component is created.
  const std::shared_ptr<ServerConfigManager>& GetServerConfigManager() const { return serverConfigManager_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnCreate() override;

 private:
  // An empty name raises KestrinException "configName 无效。", with or without the
  // platform suffix.
  static std::string Key(const std::string& configName, bool onPlatform);

  ConfigManager manager_;
  std::shared_ptr<ServerConfigManager> serverConfigManager_;
};

}  // namespace kestrin::runtime
