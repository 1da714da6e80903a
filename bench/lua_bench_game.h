#pragma once
// A quiet engine booted from a game folder whose boot scene holds the launcher, the asset
// facade and the Lua host (entry script "main"), for the Lua benchmarks.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/lua/lua_component.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/temp_folder.h"

namespace kestrin::bench {

class LuaBenchGame {
 public:
  // `extraComponents`: more component entries of the boot object, each starting with ",".
  explicit LuaBenchGame(const std::string& extraComponents = "") {
    engine::EngineLog::SetConsoleEnabled(false);
    runtime::RegisterRuntimeTypes();
    root_.Write("game/resources/Aes.json",
                R"({"type": "Kestrin.Runtime.AesPassward", "fields": {"ArchiveKey": "TEST-ONLY-archive-key-0123456789",
                    "HttpKey": "TEST-ONLY-http-key-0123456789abc", "NormalKey": "TEST-ONLY-normal-key-0123456789a",
                    "NormalIv": "TEST-ONLY-iv-012", "LuaKey": "TEST-ONLY-lua-key"}})");
    root_.Write("game/boot.json", R"({"objects": [{"name": "Kestrin", "components": [
                {"type": "Kestrin.Runtime.LauncherComponent"}, {"type": "Kestrin.Runtime.AssetComponent"},
                {"type": "Kestrin.Runtime.LuaComponent", "fields": {"m_EntryLuaScriptName": "main"}})" +
                                      extraComponents + "]}]}");
    engine::EngineOptions options;
    options.gameFolder = root_.path() / "game";
    options.dataFolder = root_.path() / "data";
    options.clock = std::make_shared<engine::ManualClock>();
    options.workerThreads = 1;
    engine_ = std::make_unique<engine::Engine>(options);
    engine::LoadSceneFile(*engine_, root_.path() / "game/boot.json", "boot.json");
    lua_ = runtime::KestrinComponentsGroup::Find<runtime::LuaComponent>();
  }
  // The engine goes before the folder it reads.
  ~LuaBenchGame() {
    lua_ = nullptr;
    engine_.reset();
  }

  engine::Engine& engine() { return *engine_; }
  runtime::LuaComponent& lua() { return *lua_; }
  // A scratch folder beside the game's, removed with it.
  const testing::TempFolder& root() const { return root_; }

 private:
  testing::TempFolder root_;
  std::unique_ptr<engine::Engine> engine_;
  runtime::LuaComponent* lua_ = nullptr;
};

}  // namespace kestrin::bench
