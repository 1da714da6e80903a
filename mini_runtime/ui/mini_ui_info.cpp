/*
 * Turns layer names into the blocking mask of a UI record, exposes the record and the UI root
 * marker to Lua, and keeps the manager informed when a marked UI is destroyed. The mask is
 * computed once, when the names are set, and the manager later copies it to the UI's raycaster. On
 * destruction the marker finds the manager through MiniRoot and has its lists cleaned.
 */
#include "mini_runtime/ui/mini_ui_info.h"

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "mini_runtime/assets/mini_prefab_instance_go_behaviour.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/ui/mini_ui_component.h"
#include "mini_runtime/ui/mini_ui_manager.h"

namespace kestrin::mini {

void MiniUIInfo::SetBlockingMask(const std::string& names) {
  std::vector<std::string> parts;
  size_t begin = 0;
  // Cuts at each bar, so "UI|Water" gives "UI" and "Water". The rest after the last bar is added
  // below, which means that even an empty string gives one part, an empty name.
  for (size_t bar; (bar = names.find('|', begin)) != std::string::npos; begin = bar + 1)
    parts.push_back(names.substr(begin, bar - begin));
  parts.push_back(names.substr(begin));
  // All parts are searched for "Everything" before any is compared with "Nothing", so the order in
  // the string does not matter: "Nothing|Everything" still gives -1, all bits set.
  for (const std::string& part : parts)
    if (part == "Everything") {
      BlockingMaskValue = -1;
      return;
    }
  for (const std::string& part : parts)
    if (part == "Nothing") {
      BlockingMaskValue = 0;
      return;
    }
  // The engine is needed from here on only. The constructor's "Everything" has returned by now, so
  // an info can be created without touching the engine.
  const engine::LayerNames& layers = engine::Engine::Current().application().layers();
  // One bit per layer: names on layers 4 and 5 give 16 | 32 = 48. Built unsigned so that layer 31
  // can be shifted in, then stored as a signed value.
  uint32_t mask = 0;
  for (const std::string& part : parts)
    if (int layer = layers.NameToLayer(part); layer >= 0) mask |= 1u << layer;
  BlockingMaskValue = static_cast<int32_t>(mask);
}

void MiniUIInfo::BindLua(engine::lua::State& lua) {
  using I = MiniUIInfo;
  engine::lua::BindEnum<MiniUIType>(
      lua, "Kestrin.MiniRuntime.MiniUIType",
      {{"None", MiniUIType::None}, {"Screen", MiniUIType::Screen}, {"Scene", MiniUIType::Scene}});
  engine::lua::Class<I>(lua, "Kestrin.MiniRuntime.MiniUIInfo")
      .StaticMethod("New", [] { return std::make_shared<I>(); })
      .Property(
          "UIType", [](I& i) { return i.UIType; }, [](I& i, MiniUIType v) { i.UIType = v; })
      .Property(
          "ABPath", [](I& i) { return i.ABPath; }, [](I& i, std::string v) { i.ABPath = std::move(v); })
      .Property(
          "AssetName", [](I& i) { return i.AssetName; }, [](I& i, std::string v) { i.AssetName = std::move(v); })
      .Property(
          "IsAppend", [](I& i) { return i.IsAppend; }, [](I& i, bool v) { i.IsAppend = v; })
      .Property(
          "IsModal", [](I& i) { return i.IsModal; }, [](I& i, bool v) { i.IsModal = v; })
      .Property(
          "ZOrder", [](I& i) { return i.ZOrder; }, [](I& i, int32_t v) { i.ZOrder = v; })
      .Property(
          "Priority", [](I& i) { return i.Priority; }, [](I& i, int32_t v) { i.Priority = v; })
      .Property(
          "CloseOnEscapeKeyUp", [](I& i) { return i.CloseOnEscapeKeyUp; },
          [](I& i, bool v) { i.CloseOnEscapeKeyUp = v; })
      .Property(
          "BlockingMaskValue", [](I& i) { return i.BlockingMaskValue; },
          [](I& i, int32_t v) { i.BlockingMaskValue = v; })
      .Property(
          "BlockingObjects", [](I& i) { return i.BlockingObjects; }, [](I& i, int32_t v) { i.BlockingObjects = v; })
      .Property(
          "LuaParams", [](I& i) { return i.LuaParams; }, [](I& i, engine::lua::Table v) { i.LuaParams = v; })
      // Written only: reading gives nil.
      .Property(
          "BlockingMask", [](I&) { return engine::lua::Value(); },
          [](I& i, std::string names) { i.SetBlockingMask(names); })
      .Property(
          "OverCallback", [](I&) { return engine::lua::Value(); },
          [](I& i, MiniUILoadOverCallback callback) { i.OverCallback = std::move(callback); })
      .Method("SetBlockingMask", &I::SetBlockingMask)
      .Params({"names"});
}

const engine::TypeInfo& MiniUIInstanceGOBehaviour::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniUIInstanceGOBehaviour>("Kestrin.MiniRuntime.MiniUIInstanceGOBehaviour");
  return type;
}

// Also runs for UIs the manager destroys itself; it has forgotten those already, and forgetting
// again finds nothing to remove.
void MiniUIInstanceGOBehaviour::OnDestroy() {
  MiniUIComponent* ui = MiniRoot::UI();
  MiniUIManager* manager = ui ? ui->UIManager() : nullptr;
  auto* marker = gameObject()->GetComponent<MiniPrefabInstanceGOBehaviour>();
  // The marker test is essential: ForgetUI compares with the modal slot, and a null would equal an
  // empty slot and wipe the info of a modal UI that is still loading.
  if (manager && marker) manager->ForgetUI(marker);
}

void MiniUIInstanceGOBehaviour::BindLua(engine::lua::State& lua) {
  using B = MiniUIInstanceGOBehaviour;
  engine::lua::Class<B>(lua, "Kestrin.MiniRuntime.MiniUIInstanceGOBehaviour")
      .Base<engine::Behaviour>()
      .Property("UIInfo", [](B& b) { return b.UIInfo; })
      .Property("Masters", [](B& b) {
        // Masters that are gone stay in the array as null pointers, so the nearest-first positions
        // are kept.
        std::vector<MiniPrefabInstanceGOBehaviour*> out;
        for (const auto& m : b.Masters) out.push_back(m.Get());
        return out;
      });
}

}  // namespace kestrin::mini
