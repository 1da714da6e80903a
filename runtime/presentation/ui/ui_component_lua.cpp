// The scripts' surface of UIComponent. The Lua-table forms read their keys in a fixed
// order: "ABPath" and "AssetName" read as "" when missing, while "UIType", "IsModal",
// "Priority" and "UILayerType" must be there with their kind, else the call raises a Lua
// error; the path and name checks follow the reads.

#include <stdexcept>

#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/ui/panels/ui_waiting_behaviour.h"
#include "runtime/presentation/ui/qz_graphic_raycaster.h"
#include "runtime/presentation/ui/ui_component.h"

namespace kestrin::runtime {

namespace {

using engine::lua::Function;
using engine::lua::Table;
using engine::lua::Value;

// A missing key reads as "" and not as an error, so it goes on to CheckNames, which logs it and
// refuses the call. A key that is there with another kind throws, which reaches the script as a
// Lua error. An empty string and no key at all thus end the same way.
std::string OptionalText(const Table& table, const char* key) {
  Value value = table.RawGet(std::string(key));
  if (value.IsNil()) return "";
  if (!value.IsString()) throw std::invalid_argument(std::string("the table's '") + key + "' must be a string");
  return *value.AsString();
}

// Unlike the texts, an integer has no fallback: a missing key, a value that is no number and a
// number for which AsInteger gives nothing all end in the same error.
int64_t RequiredInteger(const Table& table, const char* key) {
  Value value = table.RawGet(std::string(key));
  std::optional<int64_t> number = value.IsNumber() ? value.AsInteger() : std::nullopt;
  if (!number) throw std::invalid_argument(std::string("the table's '") + key + "' must be an integer");
  return *number;
}

// Only the boolean kind passes; 1 or "true" in the table throws, and so does a missing key, so a
// script has to write out false.
bool RequiredBool(const Table& table, const char* key) {
  Value value = table.RawGet(std::string(key));
  if (!value.IsBoolean()) throw std::invalid_argument(std::string("the table's '") + key + "' must be a boolean");
  return *value.AsBool();
}

// The keys of one table call, read out before the component is called. ReadShort sets the first
// three members; the other three keep these defaults unless ReadOpen goes on to set them.
struct Request {
  std::string abPath, assetName;
  UIType uiType = UIType::None;
  bool isModal = false;
  int priority = 0;
  UILayerType layer = UILayerType::Frist;
};

// "ABPath", "AssetName", "UIType".
Request ReadShort(const Table& table) {
  Request request;
  request.abPath = OptionalText(table, "ABPath");
  request.assetName = OptionalText(table, "AssetName");
  request.uiType = static_cast<UIType>(RequiredInteger(table, "UIType"));
  return request;
}

// Then "IsModal", "Priority", "UILayerType".
Request ReadOpen(const Table& table) {
  Request request = ReadShort(table);
  request.isModal = RequiredBool(table, "IsModal");
  request.priority = static_cast<int>(RequiredInteger(table, "Priority"));
  request.layer = static_cast<UILayerType>(RequiredInteger(table, "UILayerType"));
  return request;
}

// True means stop: the caller returns its empty answer at once. The message uses the operation
// name that the typed form logs, so a missing table and an empty path are found under the same
// prefix, as in "UIComponent.GetUI luaTable 无效。".
bool TableMissing(const Table& table, const char* operation) {
  if (table.IsValid()) return false;
  Log::Error(std::string("UIComponent.") + operation + " luaTable 无效。");
  return true;
}

// The function goes on as it came, with no test for a missing one; ShowFloatWords below does test,
// since it wraps the call itself.
UIOverCallback FromLua(const Function& callback) { return UIOverCallback::FromLua(callback); }

// A Lua list filled with the screens, after it was emptied.
void Fill(const Table& list, const std::vector<engine::GameObject*>& uis) {
  // The old entries are set to nil first, so that a shorter result leaves nothing stale: with 5
  // old entries and 2 new ones, 5 down to 1 are cleared and then 1 and 2 written. Going down from
  // the end keeps the remainder a list without holes, and the length is read only once.
  for (size_t i = list.Length(); i > 0; --i) list.RawSet(static_cast<int64_t>(i), Value());
  // Lua lists start at 1, so uis[0] goes to index 1.
  for (size_t i = 0; i < uis.size(); ++i) list.RawSet(static_cast<int64_t>(i + 1), uis[i]);
}

}  // namespace

// Exposes UIComponent to Lua. The operations keyed by path and name are registered more than once
// under one name, with separate arguments and with a table, and both forms end in the same C++
// method, so a check meant for both belongs there. Being a static member, this function gives its
// lambdas access to the private CheckNames and manager_. GetUIs and IsLockUIClock are overloaded
// in C++, so a bare member pointer to them would be ambiguous.
void UIComponent::BindLua(engine::lua::State& lua) {
  using engine::GameObject;
  using engine::Transform;
  engine::lua::Class<UIComponent>(lua, "Kestrin.Runtime.UIComponent")
      .Base<KestrinComponent>()
      .Method(
          "OpenUISync",
          [](UIComponent& self, UIType type, UILayerType layer, std::string path, std::string name, bool modal,
             int priority, Table params) { return self.OpenUISync(type, layer, path, name, modal, priority, params); })
      .Params({"uiType", "layer", "abPath", "assetName", "isModal", "priority", "luaParams"})
      .Method("OpenUISync",
              [](UIComponent& self, Table table, Table params) -> GameObject* {
                // The table is tested before any key is read, so a missing one is logged and
                // answered with null instead of raising a Lua error.
                if (TableMissing(table, "OpenUISync")) return nullptr;
                // An error raised while reading leaves the component untouched, as nothing is
                // called on it until the whole request is there.
                Request r = ReadOpen(table);
                return self.OpenUISync(r.uiType, r.layer, r.abPath, r.assetName, r.isModal, r.priority, params);
              })
      .Params({"uiInfo", "luaParams"})
      .Method("OpenUIAsync",
              [](UIComponent& self, UIType type, UILayerType layer, std::string path, std::string name, bool modal,
                 int priority, Table params, Function callback) {
                self.OpenUIAsync(type, layer, path, name, modal, priority, params, FromLua(callback));
              })
      .Params({"uiType", "layer", "abPath", "assetName", "isModal", "priority", "luaParams", "onOpened"})
      .Method("OpenUIAsync",
              [](UIComponent& self, Table table, Table params, Function callback) {
                if (TableMissing(table, "OpenUIAsync")) return;
                Request r = ReadOpen(table);
                self.OpenUIAsync(r.uiType, r.layer, r.abPath, r.assetName, r.isModal, r.priority, params,
                                 FromLua(callback));
              })
      .Params({"uiInfo", "luaParams", "onOpened"})
      .Method("AddUISync", [](UIComponent& self, UIType type, std::string path, std::string name, Transform* parent,
                              Table params) { return self.AddUISync(type, path, name, parent, params); })
      .Params({"uiType", "abPath", "assetName", "parent", "luaParams"})
      .Method("AddUISync",
              [](UIComponent& self, Table table, Transform* parent, Table params) -> GameObject* {
                // "AppendUISync" is the name the C++ method logs too, so both forms share a
                // prefix.
                if (TableMissing(table, "AppendUISync")) return nullptr;
                // The parent is no key of the table but an argument of its own, and a missing one
                // is found only after the reads, in AddUISync.
                Request r = ReadShort(table);
                return self.AddUISync(r.uiType, r.abPath, r.assetName, parent, params);
              })
      .Params({"uiInfo", "parent", "luaParams"})
      .Method("AddUIAsync",
              [](UIComponent& self, UIType type, std::string path, std::string name, Transform* parent, Table params,
                 Function callback) { self.AddUIAsync(type, path, name, parent, params, FromLua(callback)); })
      .Params({"uiType", "abPath", "assetName", "parent", "luaParams", "onAdded"})
      .Method("AddUIAsync",
              [](UIComponent& self, Table table, Transform* parent, Table params, Function callback) {
                if (TableMissing(table, "AppendUIAsync")) return;
                Request r = ReadShort(table);
                self.AddUIAsync(r.uiType, r.abPath, r.assetName, parent, params, FromLua(callback));
              })
      .Params({"uiInfo", "parent", "luaParams", "onAdded"})
      .Method("CloseUIs", [](UIComponent& self, UIType type, std::string path, std::string name,
                             bool rightNow) { self.CloseUIs(type, path, name, rightNow); })
      .Params({"uiType", "abPath", "assetName", "rightNow"})
      .Method("CloseUIs",
              [](UIComponent& self, Table table, bool rightNow) {
                if (TableMissing(table, "CloseUI")) return;
                Request r = ReadShort(table);
                self.CloseUIs(r.uiType, r.abPath, r.assetName, rightNow);
              })
      .Params({"uiInfo", "rightNow"})
      .Method("GetUI", [](UIComponent& self, UIType type, std::string path,
                          std::string name) { return self.GetUI(type, path, name); })
      .Params({"uiType", "abPath", "assetName"})
      .Method("GetUI",
              [](UIComponent& self, Table table) -> GameObject* {
                if (TableMissing(table, "GetUI")) return nullptr;
                Request r = ReadShort(table);
                return self.GetUI(r.uiType, r.abPath, r.assetName);
              })
      .Params({"uiInfo"})
      .Method("GetUIs", [](UIComponent& self, UIType type, std::string path,
                           std::string name) { return self.GetUIs(type, path, name); })
      .Params({"uiType", "abPath", "assetName"})
      .Method("GetUIs",
              [](UIComponent& self, UIType type, std::string path, std::string name, Table uis) {
                // Checked here although GetUIs checks again: a refusal there could not be told
                // from an empty result, and Fill would then empty the script's list. As it is, a
                // refused call leaves that list as it was and logs once.
                if (!self.CheckNames("GetUIs", path, name)) return;
                if (!uis.IsValid()) {
                  Log::Error("UIComponent.GetUIs uis 无效。");
                  return;
                }
                std::vector<GameObject*> found;
                self.GetUIs(type, path, name, &found);
                Fill(uis, found);
              })
      .Params({"uiType", "abPath", "assetName", "results"})
      .Method("GetUIs",
              [](UIComponent& self, Table table) -> std::optional<std::vector<GameObject*>> {
                if (TableMissing(table, "GetUIs")) return std::nullopt;
                Request r = ReadShort(table);
                return self.GetUIs(r.uiType, r.abPath, r.assetName);
              })
      .Params({"uiInfo"})
      .Method("GetUIs",
              [](UIComponent& self, Table table, Table uis) {
                if (TableMissing(table, "GetUIs")) return;
                // The result list is tested before the request is read, while the form with
                // separate arguments tests the names first. With neither a list nor a UIType, this
                // logs the missing list and raises no error.
                if (!uis.IsValid()) {
                  Log::Error("UIComponent.GetUIs uis 无效。");
                  return;
                }
                Request r = ReadShort(table);
                // The same early check as in the form with separate arguments, so that a refusal
                // does not empty the script's list.
                if (!self.CheckNames("GetUIs", r.abPath, r.assetName)) return;
                std::vector<GameObject*> found;
                self.GetUIs(r.uiType, r.abPath, r.assetName, &found);
                Fill(uis, found);
              })
      .Params({"uiInfo", "results"})
      .Method("IsUIExistInModalUIs", [](UIComponent& self, UIType type, std::string path,
                                        std::string name) { return self.IsUIExistInModalUIs(type, path, name); })
      .Params({"uiType", "abPath", "assetName"})
      .Method("IsUIExistInModalUIs",
              [](UIComponent& self, Table table) {
                if (TableMissing(table, "IsUIExistInModalUIs")) return false;
                Request r = ReadShort(table);
                return self.IsUIExistInModalUIs(r.uiType, r.abPath, r.assetName);
              })
      .Params({"uiInfo"})
      .Method("CloseUI", [](UIComponent& self, GameObject* ui, bool rightNow) { self.CloseUI(ui, rightNow); })
      .Params({"ui", "rightNow"})
      .Method("CloseAllModalUIs", [](UIComponent& self, bool rightNow) { self.CloseAllModalUIs(rightNow); })
      .Params({"rightNow"})
      .Method("CloseAllUnModalUIs", [](UIComponent& self, bool rightNow) { self.CloseAllUnModalUIs(rightNow); })
      .Params({"rightNow"})
      .Method("CloseAllUIs", [](UIComponent& self, UIType type, bool rightNow) { self.CloseAllUIs(type, rightNow); })
      .Params({"uiType", "rightNow"})
      .Method("CloseAllUisSync", &UIComponent::CloseAllUisSync)
      .Method("RemoveUI", &UIComponent::RemoveUI)
      .Params({"ui"})
      .Method("HideCanvasByLayer",
              [](UIComponent& self, UILayerType layer, bool isNow) { self.HideCanvasByLayer(layer, isNow); })
      .Params({"layer", "isNow"})
      .Method("ShowCanvasByLayer", &UIComponent::ShowCanvasByLayer)
      .Params({"layer"})
      .Method("AddWaitingRef",
              [](UIComponent& self, std::optional<std::string> source) { self.AddWaitingRef(source.value_or("")); })
      .Params({"source"})
      .Method("SubWaitingRef",
              [](UIComponent& self, std::optional<std::string> source) { self.SubWaitingRef(source.value_or("")); })
      .Params({"source"})
      .Method("IsWaitingVisible", &UIComponent::IsWaitingVisible)
      .Method("SetWaitingDescText", &UIComponent::SetWaitingDescText)
      .Params({"text"})
      .Method("ShowFloatWords",
              [](UIComponent& self, std::string text, std::optional<float> duration, Function callback) {
                // Stays empty when the script gives no function, so the receiver can test it like
                // any std::function and find nothing to call.
                std::function<void()> done;
                // The closure holds its own copy of the function handle, as it may outlive this
                // lambda's arguments.
                if (callback.IsValid()) done = [callback] { callback.Call(); };
                // An omitted duration is passed on as 0 and not as FloatWordsDuration; what 0
                // means is left to the manager.
                self.ShowFloatWords(text, duration.value_or(0), done);
              })
      .Params({"text", "duration:s", "onOver"})
      .Method("LockUIClock", &UIComponent::LockUIClock)
      .Params({"isLock"})
      .Method("LockSceneUIClock", &UIComponent::LockSceneUIClock)
      .Params({"isLock"})
      .Method("IsLockUIClock", [](UIComponent& self, UIType type) { return self.IsLockUIClock(type); })
      .Params({"uiType"})
      .Method("IsLockUIClock",
              [](UIComponent& self, QZGraphicRaycaster* raycaster) { return self.IsLockUIClock(raycaster); })
      .Params({"raycaster"})
      .Method("LoadMainFont", &UIComponent::LoadMainFont)
      .Property("ScreenMinDesignedResolution", [](UIComponent& self) { return self.m_ScreenMinDesignedResolution; })
      .Property("DestroyMaxNumPerFrame", &UIComponent::DestroyMaxNumPerFrame, &UIComponent::SetDestroyMaxNumPerFrame)
      .Property("FloatWordsDuration", &UIComponent::FloatWordsDuration, &UIComponent::SetFloatWordsDuration)
      .Property("ScreenUIRoot", [](UIComponent& self) { return self.m_ScreenUIRoot.Get(); })
      .Property("SceneUIRoot", [](UIComponent& self) { return self.m_SceneUIRoot.Get(); })
      .Property("ScreenUICamera", [](UIComponent& self) { return self.m_ScreenUICamera.Get(); })
      .Property("SceneUICamera", [](UIComponent& self) { return self.m_SceneUICamera.Get(); })
      .Field("ScreenUICanvas1", &UIComponent::m_ScreenUICanvas1)
      .Field("ScreenUICanvas2", &UIComponent::m_ScreenUICanvas2)
      .Field("ScreenUICanvas3", &UIComponent::m_ScreenUICanvas3)
      .Field("AdMiniGameScreenUICanvas", &UIComponent::m_AdMiniGameScreenUICanvas)
      .Field("SceneUICanvas", &UIComponent::m_SceneUICanvas)
      .Property(
          "BlockModalUIsSwitch",
          [](UIComponent& self) { return self.manager_ && self.manager_->BlockModalUIsSwitch(); },
          [](UIComponent& self, bool value) {
            // Before the manager exists a write is dropped and the getter answers false, so a
            // value set that early is not kept for later.
            if (self.manager_) self.manager_->SetBlockModalUIsSwitch(value);
          })
      .Property(
          "WaitingUI",
          [](UIComponent& self) -> UIWaitingBehaviour* { return self.manager_ ? self.manager_->WaitingUI() : nullptr; })
      .Property(
          "WaitingUIRefCount", [](UIComponent& self) { return self.manager_ ? self.manager_->WaitingUIRefCount() : 0; },
          [](UIComponent& self, int value) {
            // Sets the count outright, past AddWaitingRef and SubWaitingRef and their log lines.
            // Before the manager exists the write is dropped and the count reads 0.
            if (self.manager_) self.manager_->SetWaitingUIRefCount(value);
          })
      .Property("CurModalUI",
                [](UIComponent& self) -> PrefabInstanceGOBehaviour* {
                  return self.manager_ ? self.manager_->CurModalUI() : nullptr;
                })
      .Property(
          "CurModalUIInfo",
          [](UIComponent& self) { return self.manager_ ? self.manager_->CurModalUIInfo() : std::shared_ptr<UIInfo>(); })
      .Property("ModalUIInfoList",
                [](UIComponent& self) {
                  // The list is returned by value, so changing the returned one does not change
                  // the manager's; its entries are shared pointers and still lead to the same
                  // UIInfo objects.
                  return self.manager_ ? self.manager_->ModalUIInfoList() : std::vector<std::shared_ptr<UIInfo>>();
                })
      .Property("UnModalUIList",
                [](UIComponent& self) {
                  // Returned by value too, but here the entries are plain pointers, which keep no
                  // screen alive, so they must not be used after the screen is gone.
                  return self.manager_ ? self.manager_->UnModalUIList() : std::vector<PrefabInstanceGOBehaviour*>();
                })
      .Property("SceneUIList",
                [](UIComponent& self) {
                  return self.manager_ ? self.manager_->SceneUIList() : std::vector<PrefabInstanceGOBehaviour*>();
                })
      .Property("UnloadUIList", [](UIComponent& self) {
        // Like the other lists, a snapshot taken at the read: later changes to the manager's list
        // do not show in it.
        return self.manager_ ? self.manager_->UnloadUIList() : std::vector<PrefabInstanceGOBehaviour*>();
      });
}

}  // namespace kestrin::runtime
