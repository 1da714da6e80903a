// The Lua surface of the mini UI component: the table and info forms of the manager's
// operations, the settings and the manager's state, the camera lists.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "mini_runtime/ui/mini_ui_component.h"
#include "mini_runtime/ui/mini_ui_manager.h"

namespace kestrin::mini {

namespace {
using engine::GameObject;
using engine::lua::Function;
using engine::lua::Table;

// A checked info from the scripts' table and parameters; null for a refused table or an
// empty path or name.
std::shared_ptr<MiniUIInfo> InfoFrom(const Table& table, const Table& luaParams, const Function& callback) {
  // An optional-like result: the table may be refused, and a usable info must also name both a
  // bundle path and an asset, since loading and identity checks rely on the two together. A table
  // with a path but an empty AssetName gives null, and callers then do nothing.
  auto info = MiniUIInfoFromLua(table);
  if (!info || info->ABPath.empty() || info->AssetName.empty()) return nullptr;
  // Moved into shared ownership because the manager keeps the info after the script's call
  // returns: in the modal queue, in the pending load's callback and on the opened UI's marker.
  auto shared = std::make_shared<MiniUIInfo>(std::move(*info));
  // The parameter argument replaces any LuaParams the table form may have set, so callers passing
  // {} end with an empty table.
  shared->LuaParams = luaParams;
  // Set just for a real function, because the manager reads the presence of OverCallback as a
  // choice: a queued modal UI with one is later opened asynchronously, one without it
  // synchronously. The lambda keeps its own copy of the function.
  if (callback.IsValid())
    shared->OverCallback = [callback](const std::string& abPath, const std::string& name, const Table& luaClass,
                                      GameObject* go) { callback.Call(abPath, name, luaClass, go); };
  return shared;
}

using InfoPtr = std::shared_ptr<MiniUIInfo>;

// The info a script made, when it names a template; null otherwise.
const InfoPtr& Checked(const InfoPtr& info) {
  // The result is a reference, so the null case needs an object that outlives the call. The other
  // case refers to the caller's own pointer and is valid just as long as that is.
  static const InfoPtr kNone;
  return info && !info->ABPath.empty() && !info->AssetName.empty() ? info : kNone;
}

// Fills the scripts' list with `found`, cleared first.
void Fill(const Table& uis, const std::vector<GameObject*>& found) {
  // Sets the old entries to nil from the last to the first, then writes the new ones. Without
  // this, a list of three filled with one UI would keep two stale entries. The scripts' own table
  // is reused, so their references to it see the new content.
  for (size_t i = uis.Length(); i > 0; --i) uis.RawSet(static_cast<lua_Integer>(i), engine::lua::Value());
  // Lua arrays start at 1, so found[0] goes to index 1.
  for (size_t i = 0; i < found.size(); ++i) uis.RawSet(static_cast<lua_Integer>(i + 1), found[i]);
}

// The found UIs as a new array, or into the given list (then nothing is returned).
std::optional<std::vector<GameObject*>> Deliver(std::vector<GameObject*> found, const Table& uis) {
  // Without a list from the script, the vector itself becomes the return value; otherwise the
  // results go into the list.
  if (!uis.IsValid()) return found;
  Fill(uis, found);
  return std::nullopt;
}

// The ...ByInfo forms and the searches, for infos the scripts made or tables.
void BindInfoOperations(engine::lua::Class<MiniUIComponent>& c) {
  using U = MiniUIComponent;
  using M = MiniUIManager;
  // Each form here asks the component for its manager on every call, because there may be none,
  // and uses Checked only as a test before passing on the script's own info. A missing manager or
  // an incomplete info gives nil.
  c.Method("OpenUISyncByInfo",
           [](U& u, InfoPtr info) -> GameObject* {
             M* m = u.UIManager();
             return m && Checked(info) ? m->OpenUISyncByInfo(info) : nullptr;
           })
      .Params({"uiInfo"})
      .Method("OpenUIAsyncByInfo",
              [](U& u, InfoPtr info) {
                // When the test fails the call ends quietly: OverCallback is not called, so a
                // script gets no sign of the refusal.
                if (M* m = u.UIManager(); m && Checked(info)) m->OpenUIAsyncByInfo(info);
              })
      .Params({"uiInfo"})
      .Method("AddUISyncByInfo",
              [](U& u, InfoPtr info, engine::Transform* parent) -> GameObject* {
                M* m = u.UIManager();
                // An added UI has no canvas to fall back on, so a null parent is refused along
                // with a bad info.
                return m && Checked(info) && parent ? m->AddUISyncByInfo(info, parent) : nullptr;
              })
      .Params({"uiInfo", "parent"})
      .Method("AddUIAsyncByInfo",
              [](U& u, InfoPtr info, engine::Transform* parent) {
                if (M* m = u.UIManager(); m && Checked(info) && parent) m->AddUIAsyncByInfo(info, parent);
              })
      .Params({"uiInfo", "parent"})
      .Method("CloseUIByInfo",
              [](U& u, InfoPtr info, std::optional<bool> rightNow) {
                // The info is only compared with those of the open UIs, so it need not be the
                // object the UI was opened with; equal path, name and append flag under the same
                // UIType are enough. An omitted rightNow means false, the gentle close.
                if (M* m = u.UIManager(); m && Checked(info)) m->CloseUIByInfo(*info, rightNow.value_or(false));
              })
      .Params({"uiInfo", "rightNow"})
      .Method("CloseUIsByLuaTable",
              [](U& u, Table t, std::optional<bool> rightNow) {
                // Closing and finding read only the type and identity fields, so no parameters or
                // callback are attached. The table's UIType still matters: with None the manager
                // searches no list and finds nothing.
                auto info = InfoFrom(t, {}, {});
                if (M* m = u.UIManager(); m && info) m->CloseUIsByInfo(*info, rightNow.value_or(false));
              })
      .Params({"luaTable", "rightNow"})
      .Method("CloseUIsByInfo",
              [](U& u, InfoPtr info, std::optional<bool> rightNow) {
                if (M* m = u.UIManager(); m && Checked(info)) m->CloseUIsByInfo(*info, rightNow.value_or(false));
              })
      .Params({"uiInfo", "rightNow"})
      .Method("GetUIByInfo",
              [](U& u, InfoPtr info) -> GameObject* {
                M* m = u.UIManager();
                return m && Checked(info) ? m->GetUIByInfo(*info) : nullptr;
              })
      .Params({"uiInfo"})
      .Method("GetUIsByLuaTable",
              [](U& u, Table t, Table uis) -> std::optional<std::vector<GameObject*>> {
                auto info = InfoFrom(t, {}, {});
                M* m = u.UIManager();
                // Leaves before Deliver, so a list given by the script keeps its former content
                // when the manager is missing or the table is refused.
                if (!m || !info) return std::nullopt;
                return Deliver(m->GetUIsByInfo(*info), uis);
              })
      .Params({"luaTable", "uis"})
      .Method("GetUIsByInfo",
              [](U& u, InfoPtr info, Table uis) -> std::optional<std::vector<GameObject*>> {
                M* m = u.UIManager();
                if (!m || !Checked(info)) return std::nullopt;
                return Deliver(m->GetUIsByInfo(*info), uis);
              })
      .Params({"uiInfo", "uis"})
      .Method("GetUIsByUIType",
              [](U& u, MiniUIType type, bool isAppend, Table uis) -> std::optional<std::vector<GameObject*>> {
                M* m = u.UIManager();
                // Without a manager an empty result is still delivered, so here the script's list
                // is cleared instead of left as it was.
                return Deliver(m ? m->GetUIsByUIType(type, isAppend) : std::vector<GameObject*>{}, uis);
              })
      .Params({"uiType", "isAppend", "uis"})
      .Method("CloseAllModalUIs",
              [](U& u, std::optional<bool> rightNow) {
                if (M* m = u.UIManager()) m->CloseAllModalUIs(rightNow.value_or(false));
              })
      .Params({"rightNow"})
      .Method("CloseAllUnModalUIs",
              [](U& u, std::optional<bool> rightNow) {
                if (M* m = u.UIManager()) m->CloseAllUnModalUIs(rightNow.value_or(false));
              })
      .Params({"rightNow"})
      // A table or an info: Lua tells them apart by their kind.
      .Method("IsUIExistInModalUIs",
              [](U& u, Table t) {
                auto info = InfoFrom(t, {}, {});
                M* m = u.UIManager();
                // The chain of tests gives false, not nil, when there is no manager or the table
                // is refused.
                return m && info && m->IsUIExistInModalUIs(*info);
              })
      .Params({"luaTable"})
      .Method("IsUIExistInModalUIs",
              [](U& u, InfoPtr info) {
                M* m = u.UIManager();
                return m && Checked(info) && m->IsUIExistInModalUIs(*info);
              })
      .Params({"uiInfo"});
}

// The settings and the manager's state as properties; the manager's part reads neutral
// values without a manager.
void BindUIProperties(engine::lua::Class<MiniUIComponent>& c) {
  using U = MiniUIComponent;
  using Cameras = std::vector<engine::Camera*>;
  // Leaves out cameras whose reference has become empty. Positions in the returned array can thus
  // be lower than those in the stored list, which the index operations further up work on: with
  // the first of three gone, the third is read at place 2.
  auto live = [](const std::vector<engine::Ref<engine::Camera>>& list) {
    Cameras out;
    for (const auto& camera : list)
      if (camera) out.push_back(camera.Get());
    return out;
  };
  // The match value, destroy limit and toast duration are written through the component's setters,
  // not straight into the fields. Assigning ScreenUICameras replaces the whole list, while
  // SceneUICameras has a getter only and is changed through the camera operations.
  c.Property("ScreenDesignedResolution", [](U& u) { return u.m_ScreenDesignedResolution; })
      .Property(
          "ScreenWidthHeightMatchValue", [](U& u) { return u.m_ScreenWidthHeightMatchValue; },
          &U::SetScreenWidthHeightMatchValue)
      .Property(
          "DestroyMaxNumPerFrame", [](U& u) { return u.m_DestroyMaxNumPerFrame; }, &U::SetDestroyMaxNumPerFrame)
      .Property(
          "FloatWordsDuration", [](U& u) { return u.m_FloatWordsDuration; }, &U::SetFloatWordsDuration)
      .Property(
          "ScreenUICameras", [live](U& u) { return live(u.m_ScreenUICameras); },
          [](U& u, Cameras cameras) { u.m_ScreenUICameras.assign(cameras.begin(), cameras.end()); })
      .Property("SceneUICameras", [live](U& u) { return live(u.m_SceneUICameras); })
      .Property(
          "ScreenUICanvas", [](U& u) { return u.m_ScreenUICanvas.Get(); },
          [](U& u, engine::Canvas* canvas) { u.m_ScreenUICanvas = canvas; })
      .Property(
          "SceneUICanvas", [](U& u) { return u.m_SceneUICanvas.Get(); },
          [](U& u, engine::Canvas* canvas) { u.m_SceneUICanvas = canvas; })
      .Property("CurModalUIInfo", [](U& u) { return u.UIManager() ? u.UIManager()->CurModalUIInfo() : InfoPtr(); })
      .Property("ModalUIInfoList",
                [](U& u) { return u.UIManager() ? u.UIManager()->ModalUIInfoList() : std::vector<InfoPtr>{}; });
  // The three lists differ only in the manager's accessor, so a member pointer stands for it. It
  // is copied into the lambda because `entry` ends with each turn of the loop while the property
  // stays bound.
  for (auto entry :
       {std::pair{"UnModalUIList", &MiniUIManager::UnModalUIList},
        std::pair{"SceneUIList", &MiniUIManager::SceneUIList}, std::pair{"UnloadUIList", &MiniUIManager::UnloadUIList}})
    c.Property(entry.first, [list = entry.second](U& u) {
      MiniUIManager* m = u.UIManager();
      // Live drops entries whose UI is gone; without a manager scripts get an empty array they can
      // still loop over.
      return m ? MiniUIManager::Live((m->*list)()) : std::vector<MiniUIManager::Marker*>{};
    });
}

// The manager's operations as the scripts call them on the component.
void BindUIOperations(engine::lua::Class<MiniUIComponent>& c) {
  using U = MiniUIComponent;
  using M = MiniUIManager;
  // Captured by value in the bindings below, since this local ends when the function returns.
  auto manager = [](U& u) { return u.UIManager(); };
  c.Method("OpenUISyncByLuaTable",
           [manager](U& u, Table t, Table params) -> GameObject* {
             // An empty Function makes InfoFrom attach no callback, as the opened object is the
             // return value. A modal UI that has to wait in the queue also returns nil here, so
             // nil does not by itself mean that loading failed.
             auto info = InfoFrom(t, params, {});
             M* m = manager(u);
             return m && info ? m->OpenUISyncByInfo(info) : nullptr;
           })
      .Params({"luaTable", "luaParams"})
      .Method("OpenUIAsyncByLuaTable",
              [manager](U& u, Table t, Table params, Function callback) {
                // The callback travels inside the info, so it survives a wait in the modal queue
                // and is called once the UI is finally loaded and set up.
                auto info = InfoFrom(t, params, callback);
                if (M* m = manager(u); m && info) m->OpenUIAsyncByInfo(info);
              })
      .Params({"luaTable", "luaParams", "overCallback"})
      .Method("AddUISyncByLuaTable",
              [manager](U& u, Table t, engine::Transform* parent, Table params) -> GameObject* {
                auto info = InfoFrom(t, params, {});
                M* m = manager(u);
                // All three tests come before the manager is used; the parent is what the new UI
                // is loaded under and where the search for its masters begins.
                return m && info && parent ? m->AddUISyncByInfo(info, parent) : nullptr;
              })
      .Params({"luaTable", "parent", "luaParams"})
      .Method("AddUIAsyncByLuaTable",
              [manager](U& u, Table t, engine::Transform* parent, Table params, Function callback) {
                auto info = InfoFrom(t, params, callback);
                if (M* m = manager(u); m && info && parent) m->AddUIAsyncByInfo(info, parent);
              })
      .Params({"luaTable", "parent", "luaParams", "overCallback"})
      .Method("CloseUIByGO",
              [manager](U& u, GameObject* go, std::optional<bool> rightNow) {
                // The object is passed on unchecked because CloseUIByGO itself returns at once for
                // null.
                if (M* m = manager(u)) m->CloseUIByGO(go, rightNow.value_or(false));
              })
      .Params({"uiGO", "rightNow"})
      .Method("RemoveUIByGO",
              [manager](U& u, GameObject* go, std::optional<bool> rightNow) {
                if (M* m = manager(u)) m->RemoveUIByGO(go, rightNow.value_or(false));
              })
      .Params({"uiGO", "rightNow"})
      .Method("CloseUIByLuaTable",
              [manager](U& u, Table t, std::optional<bool> rightNow) {
                auto info = InfoFrom(t, {}, {});
                if (M* m = manager(u); m && info) m->CloseUIByInfo(*info, rightNow.value_or(false));
              })
      .Params({"luaTable", "rightNow"})
      .Method("GetUIByLuaTable",
              [manager](U& u, Table t) -> GameObject* {
                auto info = InfoFrom(t, {}, {});
                M* m = manager(u);
                return m && info ? m->GetUIByInfo(*info) : nullptr;
              })
      .Params({"luaTable"})
      .Method("AddToUnloadUIList",
              [manager](U& u, GameObject* go) {
                // The object must be tested here since its component is read on the next line. One
                // without a marker is passed on as null, which the manager ignores.
                if (M* m = manager(u); m && go)
                  m->AddPrefabInstanceGOBehaviourToUnloadUIList(go->GetComponent<M::Marker>());
              })
      .Params({"go"})
      .Method("CloseAllUIs",
              [manager](U& u, MiniUIType type, std::optional<bool> rightNow) {
                if (M* m = manager(u)) m->CloseAllUIs(type, rightNow.value_or(false));
              })
      .Params({"uiType", "rightNow"})
      .Method("AddWaitingRef",
              [manager](U& u) {
                // Counts a reason to show the waiting UI; each call needs a matching
                // SubWaitingRef, as the UI is hidden when the count comes back to 0.
                if (M* m = manager(u)) m->AddWaitingRef();
              })
      .Method("SubWaitingRef",
              [manager](U& u) {
                if (M* m = manager(u)) m->SubWaitingRef();
              })
      .Method("IsWaitingVisible",
              [manager](U& u) {
                M* m = manager(u);
                // Gives false when there is no manager.
                return m && m->IsWaitingVisible();
              })
      .Method("SetWaitingDescText",
              [manager](U& u, const std::string& text) {
                if (M* m = manager(u)) m->SetWaitingDescText(text);
              })
      .Params({"text"})
      .Method("ShowFloatWords",
              [manager](U& u, const std::string& text, std::optional<float> duration, std::optional<bool> block,
                        Function callback) {
                M* m = manager(u);
                if (!m) return;
                // Stays empty without a script callback, so the toast receives an empty
                // std::function rather than one wrapping an invalid Lua function.
                std::function<void()> done;
                if (callback.IsValid()) done = [callback] { callback.Call(); };
                // An omitted duration becomes 3.0, whereas an explicit 0 is passed through and
                // makes the manager use its FloatWordsDuration. A script that wants the configured
                // duration must therefore pass 0.
                m->ShowFloatWords(text, duration.value_or(3.0f), block.value_or(false), std::move(done));
              })
      .Params({"text", "duration", "blockUITouches", "overCallback"})
      .Property(
          "BlockModalUIsSwitch", [manager](U& u) { return manager(u) && manager(u)->BlockModalUIsSwitch; },
          [manager](U& u, bool v) {
            // Without a manager the assignment is dropped, and a read gives false.
            if (M* m = manager(u)) m->BlockModalUIsSwitch = v;
          })
      .Property(
          "CheckOrientationState", [](U& u) { return u.m_CheckOrientationState; },
          [](U& u, bool v) { u.m_CheckOrientationState = v; })
      .Property("WaitingUIRefCount", [manager](U& u) { return manager(u) ? manager(u)->WaitingUIRefCount : 0; })
      .Property("WaitingUI", [manager](U& u) { return manager(u) ? manager(u)->WaitingUI() : nullptr; })
      .Property("CurModalUI", [manager](U& u) { return manager(u) ? manager(u)->CurModalUI() : nullptr; });
  // The camera lists, the same six operations each.
  for (bool screen : {true, false}) {
    // The bound names are built from this part: "Add" gives AddScreenUICamera, and "Remove" with
    // "ByIndex" gives RemoveScreenUICameraByIndex.
    std::string kind = screen ? "ScreenUICamera" : "SceneUICamera";
    // The written return type matters: with a deduced one the lambda would return a copy, and
    // adding or removing would leave the component's list unchanged. `screen` is captured by value
    // because the bound methods outlive the loop.
    auto list = [screen](U& u) -> std::vector<engine::Ref<engine::Camera>>& {
      return screen ? u.m_ScreenUICameras : u.m_SceneUICameras;
    };
    c.Method("Add" + kind, [list](U& u, engine::Camera* cam) { return U::AddCamera(list(u), cam); })
        .Params({"camera"})
        .Method("Remove" + kind, [list](U& u, engine::Camera* cam) { return U::RemoveCamera(list(u), cam); })
        .Params({"camera"})
        .Method("Remove" + kind + "ByIndex", [list](U& u, int index) { return U::RemoveCameraByIndex(list(u), index); })
        .Params({"index"})
        .Method("Get" + kind + "Index", [list](U& u, engine::Camera* cam) { return U::GetCameraIndex(list(u), cam); })
        .Params({"camera"})
        .Method("Get" + kind, [list](U& u, int index) { return U::GetCamera(list(u), index); })
        .Params({"index"});
  }
}
}  // namespace

// Registers the info, marker and manager classes along with the component, so a single call covers
// the UI types whose objects these methods take and return.
void MiniUIComponent::BindLua(engine::lua::State& lua) {
  using U = MiniUIComponent;
  MiniUIInfo::BindLua(lua);
  MiniUIInstanceGOBehaviour::BindLua(lua);
  MiniUIManager::BindLua(lua);
  engine::lua::Class<U> c(lua, "Kestrin.MiniRuntime.MiniUIComponent");
  c.Base<MiniKestrinComponent>()
      .Method("SetScreenUICameraEnable",
              [](U& self, bool enabled, std::optional<int> index) {
                // An omitted index reaches the component as -1, which is no list position.
                self.SetScreenUICameraEnable(enabled, index.value_or(-1));
              })
      .Params({"enabled", "index"})
      .Method("SetSceneUICameraEnable",
              [](U& self, bool enabled, std::optional<int> index) {
                self.SetSceneUICameraEnable(enabled, index.value_or(-1));
              })
      .Params({"enabled", "index"})
      .Property("UIManager", [](U& u) { return u.manager_; });
  // All three helpers add to the same class object, each with its own group of methods and
  // properties.
  BindUIOperations(c);
  BindInfoOperations(c);
  BindUIProperties(c);
}

}  // namespace kestrin::mini
