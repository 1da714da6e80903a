#include "mini_runtime/ui/mini_ui_component.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/ui/mini_ui_manager.h"

namespace kestrin::mini {

void SetCamerasEnabled(const std::vector<engine::Ref<engine::Camera>>& cameras, bool enabled, int index) {
  if (index == -1) {
    for (const auto& camera : cameras)
      if (engine::Camera* live = camera.Get()) live->SetEnabled(enabled);
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= cameras.size()) return;
  if (engine::Camera* live = cameras[static_cast<size_t>(index)].Get()) live->SetEnabled(enabled);
}

const engine::TypeInfo& MiniUIComponent::StaticType() {
  using U = MiniUIComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<U>("Kestrin.MiniRuntime.MiniUIComponent", [](engine::TypeBuilder<U>& t) {
        t.Field("m_ScreenUICameras", &U::m_ScreenUICameras)
            .Field("m_SceneUICameras", &U::m_SceneUICameras)
            .Field("m_ScreenUICanvas", &U::m_ScreenUICanvas)
            .Field("m_SceneUICanvas", &U::m_SceneUICanvas)
            .Field("m_ScreenDesignedResolution", &U::m_ScreenDesignedResolution)
            .Field("m_ScreenWidthHeightMatchValue", &U::m_ScreenWidthHeightMatchValue)
            .Field("m_DestroyMaxNumPerFrame", &U::m_DestroyMaxNumPerFrame)
            .Field("m_WaitingUIABPath", &U::m_WaitingUIABPath)
            .Field("m_WaitingUIAssetName", &U::m_WaitingUIAssetName)
            .Field("m_FloatWordsUIABPath", &U::m_FloatWordsUIABPath)
            .Field("m_FloatWordsUIAssetName", &U::m_FloatWordsUIAssetName)
            .Field("m_FloatWordsDuration", &U::m_FloatWordsDuration)
            .Field("m_CheckOrientationState", &U::m_CheckOrientationState);
      });
  return type;
}

int MiniUIComponent::AddCamera(std::vector<engine::Ref<engine::Camera>>& list, engine::Camera* camera) {
  if (!camera) return -1;
  int index = GetCameraIndex(list, camera);
  if (index >= 0) return index;
  list.emplace_back(camera);
  return static_cast<int>(list.size()) - 1;
}

bool MiniUIComponent::RemoveCamera(std::vector<engine::Ref<engine::Camera>>& list, engine::Camera* camera) {
  int index = GetCameraIndex(list, camera);
  return index >= 0 && RemoveCameraByIndex(list, index);
}

bool MiniUIComponent::RemoveCameraByIndex(std::vector<engine::Ref<engine::Camera>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  list.erase(list.begin() + index);
  return true;
}

int MiniUIComponent::GetCameraIndex(const std::vector<engine::Ref<engine::Camera>>& list, engine::Camera* camera) {
  if (!camera) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Get() == camera) return static_cast<int>(i);
  return -1;
}

engine::Camera* MiniUIComponent::GetCamera(const std::vector<engine::Ref<engine::Camera>>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get() : nullptr;
}

MiniUIComponent::MiniUIComponent() = default;
MiniUIComponent::~MiniUIComponent() = default;

void MiniUIComponent::Start() {
  MiniUIManager::Settings settings{
      m_ScreenUICanvas,  m_SceneUICanvas,      m_ScreenDesignedResolution, m_ScreenWidthHeightMatchValue,
      m_WaitingUIABPath, m_WaitingUIAssetName, m_FloatWordsUIABPath,       m_FloatWordsUIAssetName};
  auto manager =
      std::make_shared<MiniUIManager>(MiniRoot::Asset(), this, settings, m_DestroyMaxNumPerFrame, m_FloatWordsDuration);
  if (!manager->IsReady()) {
    engine::EngineLog::Error("MiniUIManager 无效。");
    return;
  }
  manager_ = std::move(manager);
}

void MiniUIComponent::Update() {
  if (manager_) manager_->Update();
}

std::optional<MiniUIInfo> MiniUIInfoFromLua(const engine::lua::Table& table) {
  if (!table.IsValid()) return std::nullopt;
  MiniUIInfo info;
  bool refused = false;
  auto integer = [&](const engine::lua::Value& v, int64_t low, int64_t high) -> int64_t {
    auto n = v.AsNumber();
    if (!n || std::floor(*n) != *n || *n < static_cast<double>(low) || *n > static_cast<double>(high)) {
      refused = true;
      return 0;
    }
    return static_cast<int64_t>(*n);
  };
  auto text = [&](const engine::lua::Value& v) {
    if (!v.IsString()) refused = true;
    return v.AsString().value_or("");
  };
  auto flag = [&](const engine::lua::Value& v) {
    if (!v.IsBoolean()) refused = true;
    return v.AsBool().value_or(false);
  };
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  table.ForEach([&](const engine::lua::Value& key, const engine::lua::Value& value) {
    auto name = key.AsString();
    if (!name) return;
    if (!value.IsString() && !value.IsNumber() && !value.IsBoolean()) {
      refused = true;
      return;
    }
    if (*name == "UIType")
      info.UIType = static_cast<MiniUIType>(integer(value, 0, 255));
    else if (*name == "ABPath")
      info.ABPath = text(value);
    else if (*name == "AssetName")
      info.AssetName = text(value);
    else if (*name == "IsAppend")
      info.IsAppend = flag(value);
    else if (*name == "IsModal")
      info.IsModal = flag(value);
    else if (*name == "ZOrder")
      info.ZOrder = static_cast<int32_t>(integer(value, kMin, kMax));
    else if (*name == "Priority")
      info.Priority = static_cast<int32_t>(integer(value, kMin, kMax));
    else if (*name == "CloseOnEscapeKeyUp")
      info.CloseOnEscapeKeyUp = flag(value);
    else if (*name == "BlockingMask")
      info.SetBlockingMask(text(value));
    else if (*name == "BlockingObjects")
      info.BlockingObjects = static_cast<int32_t>(integer(value, kMin, kMax));
  });
  if (refused) return std::nullopt;
  return info;
}

void MiniUIComponent::SetScreenUICameraEnable(bool enabled, int index) {
  SetCamerasEnabled(m_ScreenUICameras, enabled, index);
}

void MiniUIComponent::SetSceneUICameraEnable(bool enabled, int index) {
  SetCamerasEnabled(m_SceneUICameras, enabled, index);
}

namespace {
using engine::GameObject;
using engine::lua::Function;
using engine::lua::Table;

// A checked info from the scripts' table and parameters; null for a refused table or an
// empty path or name.
std::shared_ptr<MiniUIInfo> InfoFrom(const Table& table, const Table& luaParams, const Function& callback) {
  auto info = MiniUIInfoFromLua(table);
  if (!info || info->ABPath.empty() || info->AssetName.empty()) return nullptr;
  auto shared = std::make_shared<MiniUIInfo>(std::move(*info));
  shared->LuaParams = luaParams;
  if (callback.IsValid())
    shared->OverCallback = [callback](const std::string& abPath, const std::string& name, const Table& luaClass,
                                      GameObject* go) { callback.Call(abPath, name, luaClass, go); };
  return shared;
}

// The manager's operations as the scripts call them on the component.
void BindUIOperations(engine::lua::Class<MiniUIComponent>& c) {
  using U = MiniUIComponent;
  using M = MiniUIManager;
  auto manager = [](U& u) { return u.UIManager(); };
  c.Method("OpenUISyncByLuaTable",
           [manager](U& u, Table t, Table params) -> GameObject* {
             auto info = InfoFrom(t, params, {});
             M* m = manager(u);
             return m && info ? m->OpenUISyncByInfo(info) : nullptr;
           })
      .Params({"luaTable", "luaParams"})
      .Method("OpenUIAsyncByLuaTable",
              [manager](U& u, Table t, Table params, Function callback) {
                auto info = InfoFrom(t, params, callback);
                if (M* m = manager(u); m && info) m->OpenUIAsyncByInfo(info);
              })
      .Params({"luaTable", "luaParams", "overCallback"})
      .Method("AddUISyncByLuaTable",
              [manager](U& u, Table t, engine::Transform* parent, Table params) -> GameObject* {
                auto info = InfoFrom(t, params, {});
                M* m = manager(u);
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
                if (M* m = manager(u)) m->AddWaitingRef();
              })
      .Method("SubWaitingRef",
              [manager](U& u) {
                if (M* m = manager(u)) m->SubWaitingRef();
              })
      .Method("IsWaitingVisible",
              [manager](U& u) {
                M* m = manager(u);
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
                std::function<void()> done;
                if (callback.IsValid()) done = [callback] { callback.Call(); };
                m->ShowFloatWords(text, duration.value_or(3.0f), block.value_or(false), std::move(done));
              })
      .Params({"text", "duration", "blockUITouches", "overCallback"})
      .Property(
          "BlockModalUIsSwitch", [manager](U& u) { return manager(u) && manager(u)->BlockModalUIsSwitch; },
          [manager](U& u, bool v) {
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
    std::string kind = screen ? "ScreenUICamera" : "SceneUICamera";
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

void MiniUIComponent::BindLua(engine::lua::State& lua) {
  using U = MiniUIComponent;
  MiniUIInfo::BindLua(lua);
  MiniUIInstanceGOBehaviour::BindLua(lua);
  MiniUIManager::BindLua(lua);
  engine::lua::Class<U> c(lua, "Kestrin.MiniRuntime.MiniUIComponent");
  c.Base<MiniKestrinComponent>()
      .Method("SetScreenUICameraEnable",
              [](U& self, bool enabled, std::optional<int> index) {
                self.SetScreenUICameraEnable(enabled, index.value_or(-1));
              })
      .Params({"enabled", "index"})
      .Method("SetSceneUICameraEnable",
              [](U& self, bool enabled, std::optional<int> index) {
                self.SetSceneUICameraEnable(enabled, index.value_or(-1));
              })
      .Params({"enabled", "index"})
      .Property("UIManager", [](U& u) { return u.manager_; });
  BindUIOperations(c);
}

}  // namespace kestrin::mini
