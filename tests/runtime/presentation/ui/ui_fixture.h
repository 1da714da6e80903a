/*
 * Builds the world that the UI tests run in. BootUI packs templates into a bundle, boots a scene
 * description with the framework components and canvases, then loads the manifest, starts Lua and
 * publishes the UI component as the global `ui`. A derived fixture adds extra bundles before
 * calling BootUI and uses manager, Open, ui or asset only after it. The JSON helpers are static
 * and touch no fixture state, so tests can also use them to describe further templates.
 */
#pragma once
// A booted framework with the UI set-up the UI manager expects: five canvases (three
// screen canvases, the ad-mini-game one and the scene canvas) under the framework object,
// each with its scaler and canvas group, the scene one with its raycaster; UI templates
// in the bundle "Assets/UI"; the Lua host bound, with classes that note their life.

#include <string>
#include <vector>

#include "runtime/presentation/localization/localization_component.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/assets/asset_component.h"
#include "tests/runtime/lua/lua_host_fixture.h"

namespace kestrin::testing {

// The chunk expects `note` and `classes` to exist when it runs. It reads `ui` inside Opener's
// Awake and not at load time, which lets BootUI set that global after the scripts have started.
inline constexpr const char* kUIClasses = R"(
local function class(name)
  local c = {}
  c.Awake = function(self) note(name .. ".Awake") end
  c.OnDestroy = function(self) note(name .. ".OnDestroy") end
  classes[name] = c
end
class("Panel")
-- Opens a modal screen from its own Awake.
classes.Opener = { Awake = function(self)
  local opened = ui:OpenUISync{ ABPath = "Assets/UI", AssetName = "Modal", UIType = 1, IsModal = true,
                                Priority = 0, UILayerType = 1 }
  note("inner " .. tostring(opened ~= nil))
end }
)";

class UITest : public LuaHostTest {
 protected:
  static constexpr const char* kUI = "Assets/UI";

  // The id serves twice: the UI component's fields refer to the canvas by it, and as the object's
  // name it forms paths such as Kestrin/canvas1.
  static nlohmann::json CanvasObject(const std::string& id, bool raycaster = false) {
    nlohmann::json components = {{{"type", "Engine.RectTransform"}},
                                 {{"type", "Engine.Canvas"}},
                                 {{"type", "Engine.UI.CanvasScaler"}},
                                 {{"type", "Engine.CanvasGroup"}}};
    if (raycaster) components.push_back({{"type", "Engine.UI.GraphicRaycaster"}});
    return {{"name", id}, {"id", id}, {"layer", 5}, {"components", components}};
  }
  // A template; `lua` adds a Lua behaviour of that class and prefab type.
  static std::string Template(const std::string& name, const std::string& lua = "", int prefabType = 1,
                              nlohmann::json extra = nlohmann::json::array()) {
    // The offset of (5, 5) is there to be undone: a test expects an opened screen at (0, 0). The
    // Image gives raycasts something to hit.
    nlohmann::json components = {
        {{"type", "Engine.RectTransform"}, {"fields", {{"anchoredPosition", {5, 5}}, {"sizeDelta", {200, 200}}}}},
        {{"type", "Engine.UI.Image"}}};
    // Without a class name the template gets no LuaBehaviour, so a screen made from it has no
    // UIInfo to read. The prefab type decides tracking: the manager keeps type 1 in its lists but
    // not type 2.
    if (!lua.empty())
      components.push_back({{"type", "Kestrin.Runtime.LuaBehaviour"},
                            {"fields", {{"m_LuaScriptName", lua}, {"m_PrefabType", prefabType}}}});
    for (const auto& c : extra) components.push_back(c);
    return nlohmann::json{{"template", {{"name", name}, {"layer", 5}, {"components", components}}}}.dump();
  }

  // Templates: "Screen" and "Modal" (no Lua), "Main" (UIMain), "Append" (UIAppend),
  // "Opener" (opens "Modal" from its Awake), "Waiting" (the spinner), plus `more`.
  void BootUI(nlohmann::json uiFields = nlohmann::json::object(), std::vector<BundleFolder::Asset> more = {}) {
    std::vector<BundleFolder::Asset> templates = {
        {"Screen", engine::AssetKind::Template, Template("Screen")},
        {"Modal", engine::AssetKind::Template, Template("Modal")},
        {"Main", engine::AssetKind::Template, Template("Main", "Panel", 1)},
        {"Append", engine::AssetKind::Template, Template("Append", "Panel", 2)},
        {"Opener", engine::AssetKind::Template, Template("Opener", "Opener", 1)},
        {"Waiting", engine::AssetKind::Template, WaitingTemplate()}};
    for (auto& asset : more) templates.push_back(std::move(asset));
    // The bundle has to be complete before the manifest is written further down, so extra
    // templates go in through `more`.
    bundles.Add(kUI, templates);
    nlohmann::json fields = {{"m_WaitingUIABPath", kUI},
                             {"m_WaitingUIAssetName", "Waiting"},
                             {"m_ScreenUICanvas1", {{"ref", "canvas1"}}},
                             {"m_ScreenUICanvas2", {{"ref", "canvas2"}}},
                             {"m_ScreenUICanvas3", {{"ref", "canvas3"}}},
                             {"m_AdMiniGameScreenUICanvas", {{"ref", "adCanvas"}}},
                             {"m_SceneUICanvas", {{"ref", "sceneCanvas"}}}};
    // Caller fields replace the defaults key by key. Passing null for m_ScreenUICanvas2, for
    // example, boots a manager that lacks one canvas while the rest stay wired.
    for (auto& [key, value] : uiFields.items()) fields[key] = value;
    nlohmann::json components = {
        {{"type", "Kestrin.Runtime.LauncherComponent"}},
        {{"type", "Kestrin.Runtime.AssetComponent"}},
        {{"type", "Kestrin.Runtime.LuaComponent"}, {"fields", {{"m_EntryLuaScriptName", "main"}}}},
        {{"type", "Kestrin.Runtime.PersistComponent"}},
        {{"type", "Kestrin.Runtime.LocalizationComponent"}},
        {{"type", "Kestrin.Runtime.UIComponent"}, {"fields", fields}},
        {{"type", "Kestrin.Runtime.HotfixComponent"}},
        {{"type", "Kestrin.Runtime.AFHelper"}, {"id", "af"}},
        {{"type", "Kestrin.Runtime.SDKComponent"}, {"fields", {{"m_AFHelper", {{"ref", "af"}}}}}}};
    // These ids must match the refs in the fields above, or the UI component starts without its
    // canvases.
    nlohmann::json children = {CanvasObject("canvas1"), CanvasObject("canvas2"), CanvasObject("canvas3"),
                               CanvasObject("adCanvas"), CanvasObject("sceneCanvas", true)};
    Boot({{"objects", {{{"name", "Kestrin"}, {"components", components}, {"children", children}}}}});
    // The components exist only once Boot has built the scene, so the lookups come after it.
    lua = runtime::KestrinComponentsGroup::Find<runtime::LuaComponent>();
    asset = runtime::KestrinComponentsGroup::Find<runtime::AssetComponent>();
    ui = runtime::KestrinComponentsGroup::Find<runtime::UIComponent>();
    // The order from here on matters. The entry script needs the launcher's key, so it follows
    // Boot; the manifest is written after the bundles are filled, and it is loaded before Lua
    // starts.
    AddEntry(kUIClasses);  // scrambled with the key the launcher loaded
    bundles.WriteManifest();
    asset->LoadManifest();
    lua->InitLuaLaunchings();
    // The cast hands Lua the component as a plain engine object. The global is set after the
    // launch, once the Lua environment is there.
    lua->Env()->Globals().RawSet(std::string("ui"), static_cast<engine::Object*>(ui));
    // Start-up messages are dropped so that a test's log checks see what the test itself caused.
    log().Clear();
  }

  static std::string WaitingTemplate() {
    // The behaviour finds its two images through the ids "mask" and "flower", so each id has to
    // appear on a child below. The mask starts with raycastTarget off and therefore does not block
    // input by itself.
    nlohmann::json waiting = {
        {"template",
         {{"name", "Waiting"},
          {"components",
           {{{"type", "Engine.RectTransform"}},
            {{"type", "Kestrin.Runtime.UIWaitingBehaviour"},
             {"fields", {{"m_FlowerImage", {{"ref", "flower"}}}, {"m_TopMaskLayer", {{"ref", "mask"}}}}}}}},
          {"children",
           {{{"name", "Mask"},
             {"id", "mask"},
             {"components",
              {{{"type", "Engine.RectTransform"}},
               {{"type", "Engine.UI.Image"}, {"fields", {{"raycastTarget", false}}}}}}},
            {{"name", "Flower"},
             {"id", "flower"},
             {"components", {{{"type", "Engine.RectTransform"}}, {{"type", "Engine.UI.Image"}}}}}}}}}};
    return waiting.dump();
  }

  // Valid only after BootUI, since it dereferences the component found there.
  runtime::UIManager& manager() { return *ui->Manager(); }
  // Goes straight to the manager, past the table checks of the UI component. The result is null
  // when the request fails and also when a modal request is queued behind an open one.
  engine::GameObject* Open(const std::string& name, bool modal = false, int priority = 0,
                           runtime::UIType type = runtime::UIType::Screen,
                           runtime::UILayerType layer = runtime::UILayerType::Frist) {
    return manager().OpenUISync(type, layer, kUI, name, modal, priority);
  }
  // An empty string stands for no open modal screen, so tests can compare names without a null
  // check.
  std::string ModalName() {
    auto* modal = manager().CurModalUI();
    return modal ? modal->AssetName : "";
  }

  // Both pointers stay null until BootUI finds the components in the booted world.
  runtime::AssetComponent* asset = nullptr;
  runtime::UIComponent* ui = nullptr;
};

}  // namespace kestrin::testing
