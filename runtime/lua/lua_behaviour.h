#pragma once
// Binds a Lua class to a scene object. The behaviour builds a Lua instance table for its
// object (globals visible through it, "lua" = the table, "cs" = this behaviour), injects
// references to the object's parts, asks the scripts' class-creation callback
// ("__CREATE_LUA_CLASS_FROM_CS") to make it an object of the class m_LuaScriptName, and
// then calls the instance's "Awake" when bound, "Start" after the frame in which it was
// bound has ended (never before "Awake"), and "OnDestroy" when it is destroyed.
//
// Sub-behaviours (injections of kind LuaBehaviour) are built by their parent's
// AwakeAppended and started by its life-cycle binding: the parent's "Awake" runs first,
// then each child's in injection order, each child's class seeing "__parentLua" (the
// parent's class) before its "Awake".
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/lua/value.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/lua/lua_injection.h"
#include "runtime/lua/ui_types.h"
#include "runtime/resources/assets/prefab_lua_behaviour.h"

namespace kestrin::runtime {

class UIInfo;

class LuaBehaviour : public engine::Behaviour, public PrefabLuaBehaviour {
  KESTRIN_OBJECT(LuaBehaviour, engine::Behaviour)

 public:
  LuaBehaviour() = default;

  // Builds the instance table and creates the Lua class; with `isSubLua` false it then
  // reads "Awake", "Start", "Proc" and "OnDestroy" from the instance and calls "Awake".
  // Nothing once the behaviour is initialised, nor while it is being bound (an injection
  // leading back to it: it has no class yet). Missing UI or Lua component: Fatal
  // "UI Component 无效。" / "Lua Component 无效。". Class-creation callback not bound:
  // Fatal "LuaCreateLuaClassFromCSEventDelegate 无效。" and the behaviour stays unbound.
  // Injection errors are logged and the other injections go on; a Variant that does not
  // convert, and every Lua error, raise out of the call.
  void AwakeAppended(bool isSubLua) override;
  void SetLuaParams(const engine::lua::Table& luaParams) override { m_LuaParams = luaParams; }

  const std::string& LuaScriptName() const { return m_LuaScriptName; }
  void SetLuaScriptName(std::string value) { m_LuaScriptName = std::move(value); }
  const std::string& LuaSuperScriptName() const { return m_LuaSuperScriptName; }
  void SetLuaSuperScriptName(std::string value) { m_LuaSuperScriptName = std::move(value); }
  runtime::PrefabType PrefabType() const { return m_PrefabType; }
  bool MaskLayer() const { return m_MaskLayer; }
  // True exactly for UIMain templates.
  bool UseCommonClickCloseView() const { return m_PrefabType == runtime::PrefabType::UIMain; }
  UICommonClickCloseType UseCommonClickCloseType() const {
    return static_cast<UICommonClickCloseType>(m_useCommonClickCloseType);
  }
  void SetUseCommonClickCloseType(UICommonClickCloseType value) { m_useCommonClickCloseType = static_cast<int>(value); }
  bool OpenAnimation() const { return m_OpenAnimation; }
  bool CloseAnimation() const { return m_CloseAnimation; }
  // Empty once the behaviour is destroyed.
  const std::vector<LuaInjection>& Injections() const { return m_Injections; }

  // The instance table, and the table the class-creation callback returned; invalid
  // before the binding and after destruction.
  const engine::lua::Table& lua() const { return m_Lua; }
  const engine::lua::Table& luaClass() const { return m_LuaClass; }
  // The table the UI facade hands to the class.
  const engine::lua::Table& LuaParams() const { return m_LuaParams; }
  // "Proc" of the instance; stored for the scripts, never called.
  const engine::lua::Function& LuaProc() const { return m_Proc; }
  // The record of the screen this object is; set by the UI manager.
  const std::shared_ptr<runtime::UIInfo>& UIInfo() const { return m_UIInfo; }
  void SetUIInfo(std::shared_ptr<runtime::UIInfo> info) { m_UIInfo = std::move(info); }
  // Whether the life-cycle functions were read and "Awake" ran.
  bool IsInitialized() const { return m_Initialized; }
  // The sub-behaviours bound by the last AwakeAppended, in injection order.
  const std::vector<engine::Ref<LuaBehaviour>>& SubLuaBehaviours() const { return m_SubLuaBehaviours; }

  // Serialised, in this order.
  std::string m_LuaScriptName;
  std::string m_LuaSuperScriptName;
  runtime::PrefabType m_PrefabType = runtime::PrefabType::SceneObject;
  bool m_MaskLayer = false;
  bool m_useCommonClickCloseView = false;  // editor option
  int m_useCommonClickCloseType = 0;       // a UICommonClickCloseType
  bool m_OpenAnimation = false;
  bool m_CloseAnimation = false;
  std::string m_LuaAuthorName;
  std::string m_LuaDescript;
  std::vector<LuaInjection> m_Injections;
  bool m_AutoLoadLua = false;

  static void BindLua(engine::lua::State& lua);

 protected:
  // Binds the class when m_AutoLoadLua is set.
  void Awake() override;
  // Calls "Start" once the behaviour is initialised, checking at the end of each frame.
  void Start() override;
  // Calls "OnDestroy" and releases the tables and functions; never bound again.
  void OnDestroy() override;

 private:
  void Bind(bool isSubLua);
  void Inject(const LuaInjection& injection);
  void InjectSubBehaviour(const LuaInjection& injection);
  void BindLifeCycle();
  engine::Routine StartLua();

  engine::lua::Table m_Lua;
  engine::lua::Table m_LuaClass;
  engine::lua::Table m_LuaParams;
  engine::lua::Function m_Awake, m_Start, m_Proc, m_OnDestroy;
  engine::Ref<KestrinComponent> m_UIComponent;
  bool m_Initialized = false;
  bool m_Binding = false;  // AwakeAppended is on the stack
  std::shared_ptr<runtime::UIInfo> m_UIInfo;
  std::vector<engine::Ref<LuaBehaviour>> m_SubLuaBehaviours;
};

}  // namespace kestrin::runtime
