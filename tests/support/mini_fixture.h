#pragma once
// An engine with a mini runtime tree (root, launcher, asset, Lua, language, event, UI and
// scene components, one camera of each list, the two UI canvases), its "MiniGames" resource and a bundle folder that
// writes mini bundles under their plain names.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/render_components.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_launcher_component.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/lua/mini_lua_component.h"
#include "mini_runtime/mini_registry.h"
#include "tests/support/bundle_folder.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::testing {

class MiniTest : public RuntimeTest {
 protected:
  MiniTest() : bundles(engine(), BundleFolder::FileNames::Plain) {
    mini::RegisterMiniTypes();
    ResetMini();
  }
  ~MiniTest() override { ResetMini(); }

  static void ResetMini() {
    mini::MiniRoot::ResetStatics();
    mini::MiniKestrinComponentsGroup::Clear();
  }

  // The "MiniGames" resource: game name to script folder.
  void WriteMiniGames(const nlohmann::ordered_json& games) {
    WriteFile(gameFolder() / "resources" / "MiniGames.txt", games.dump());
  }

  // The mini tree in bundle mode (or the given launcher fields), started by one frame.
  void BootMini(const nlohmann::json& launcherFields = {{"m_EditorResourceMode", false}},
                const nlohmann::json& luaFields = nlohmann::json::object()) {
    nlohmann::json components = {
        {{"type", "Kestrin.MiniRuntime.MiniRoot"}},
        {{"type", "Kestrin.MiniRuntime.MiniLauncherComponent"}, {"fields", launcherFields}},
        {{"type", "Kestrin.MiniRuntime.MiniAssetComponent"}},
        {{"type", "Kestrin.MiniRuntime.MiniLuaComponent"}, {"fields", luaFields}},
        {{"type", "Kestrin.MiniRuntime.MiniLocalizationComponent"}},
        {{"type", "Kestrin.MiniRuntime.MiniEventComponent"}},
        {{"type", "Kestrin.MiniRuntime.MiniUIComponent"},
         {"fields",
          {{"m_ScreenUICameras", {{{"ref", "screen"}}}},
           {"m_SceneUICameras", {{{"ref", "sceneUI"}}}},
           {"m_ScreenUICanvas", {{"ref", "screenCanvas"}}},
           {"m_SceneUICanvas", {{"ref", "sceneCanvas"}}}}}},
        {{"type", "Kestrin.MiniRuntime.MiniSceneComponent"}, {"fields", {{"m_SceneCameras", {{{"ref", "scene"}}}}}}}};
    for (auto& component : components)
      if (component["type"] == "Kestrin.MiniRuntime.MiniUIComponent")
        for (const auto& [key, value] : uiFields.items()) component["fields"][key] = value;
    nlohmann::json cameras = nlohmann::json::array();
    for (const char* id : {"screen", "sceneUI", "scene"})
      cameras.push_back({{"name", id}, {"components", {{{"type", "Engine.Camera"}, {"id", id}, {"enabled", false}}}}});
    // The two UI canvases, each with its scaler, raycaster and group.
    for (const char* id : {"screenCanvas", "sceneCanvas"})
      cameras.push_back({{"name", id},
                         {"components",
                          {{{"type", "Engine.Canvas"}, {"id", id}},
                           {{"type", "Engine.UI.CanvasScaler"}},
                           {{"type", "Engine.UI.GraphicRaycaster"}},
                           {{"type", "Engine.CanvasGroup"}}}}});
    Boot({{"objects", {{{"name", "MiniRuntime"}, {"components", components}, {"children", cameras}}}}});
    Frame();
    launcher = mini::MiniRoot::Launcher();
    asset = mini::MiniRoot::Asset();
    lua = mini::MiniRoot::Lua();
  }

  // Boots the mini tree and enters the mini game "Game", whose "mini_bridges" module is
  // `bridges`, in a new environment; returns that environment.
  engine::lua::State& EnterMiniGame(const std::string& bridges) {
    constexpr const char* kFolder = "Assets/GameGroups/Game/LuaScripts";
    WriteMiniGames({{"Game", kFolder}});
    bundles.Add(kFolder, {{"mini_bridges.lua", engine::AssetKind::Text, bridges}});
    bundles.WriteManifest();
    BootMini();
    lua->LockMiniGame("Game", "English", nullptr);
    return *lua->Env();
  }

  // Frames (each after the loader threads went idle) until `done`, at most `frames`.
  bool StepUntil(const std::function<bool()>& done, int frames = 20) {
    for (int i = 0; i < frames && !done(); ++i) {
      engine().threadPool().WaitIdle();
      Frame();
    }
    return done();
  }

  // The strings of the Lua array global `name`, which is then emptied.
  static std::vector<std::string> TakeLuaStrings(engine::lua::State& env, const std::string& name) {
    std::vector<std::string> out;
    engine::lua::Table list = env.Globals().RawGet<engine::lua::Table>(name);
    for (size_t i = 1; i <= list.Length(); ++i)
      out.push_back(list.RawGet(static_cast<lua_Integer>(i)).ToDisplayString());
    env.Globals().RawSet(name, env.NewTable());
    return out;
  }

  // The camera of that id ("screen", "sceneUI", "scene").
  engine::Camera* Camera(const std::string& id) {
    engine::GameObject* object = world().Find(id);
    return object ? object->GetComponent<engine::Camera>() : nullptr;
  }

  BundleFolder bundles;
  // Extra fields of the mini UI component, set before BootMini.
  nlohmann::json uiFields = nlohmann::json::object();
  mini::MiniLauncherComponent* launcher = nullptr;
  mini::MiniAssetComponent* asset = nullptr;
  mini::MiniLuaComponent* lua = nullptr;
};

}  // namespace kestrin::testing
