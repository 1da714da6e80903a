#pragma once
// Gives a scene object of a mini game its Lua logic. The wake-up (AwakeAppended, called
// by the template instancing, the list view, another behaviour's injection or the
// scripts) builds a Lua instance table ("lua" = the table, "cs" = this behaviour, one
// field per injection, globals visible through it), asks the game's class factory
// ("__MINI_CREATE_LUA_CLASS_FROM_CS") for the class of the first script name, reads
// "Awake", "Start", "Proc" and "OnDestroy" from the instance table, binds the relays
// whose flags are on and calls "Awake". "Start" runs once the engine has started the
// behaviour and it is woken; "Proc" each time Proc() is called after that; "OnDestroy"
// when the object is destroyed.
//
// Only slot 0 of a pattern is bound: one instance table, one class, one function each.
// Injected behaviours are woken first, depth first in injection order; a behaviour that
// is being woken does not wake again, so behaviours injecting each other end.
//
// Lua errors pass to the caller of the operation that ran them. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/lua/value.h"
#include "mini_runtime/lua/mini_life_cycles_behaviours.h"
#include "mini_runtime/lua/mini_lua_injection.h"

namespace kestrin::mini {

class MiniUIComponent;
class MiniLuaComponent;

enum class MiniPatternType : int32_t { None = 0, MVVM = 1 };
enum class MiniNonePatternType : int32_t { Default = 0, TotalNum = 1 };
enum class MiniMVVMPatternType : int32_t { View = 0, ViewModel = 1, TotalNum = 2 };
enum class MiniPrefabType : uint8_t { UI = 0, Entity = 1 };

class MiniLuaBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(MiniLuaBehaviour, engine::Behaviour)

 public:
  using Table = engine::lua::Table;
  using Function = engine::lua::Function;

  // The wake-up; nothing once woken or while being woken. Stops, not woken, without the
  // UI or Lua component, an environment or the class factory, and for an empty first
  // script name; a later call tries again. A Variant that does not convert and every Lua
  // error raise out of the call, the behaviour not woken.
  void AwakeAppended();
  // Once "Start" has run: the "Proc" functions, then Proc() of every live embedded
  // behaviour that uses Proc and whose object is active.
  void Proc();

  bool IsMVVM() const { return m_PatternType == MiniPatternType::MVVM; }
  bool IsAwakeAppended() const { return m_IsAwakeAppended; }
  bool ProcEnabled() const { return m_ProcEnabled; }
  // Slot 0 of the instance tables; invalid before the wake-up.
  Table lua() const { return Slot(ownLuaEnvs_, 0); }
  // None pattern: slot 0 of the classes; MVVM: invalid.
  Table luaClass() const { return IsMVVM() ? Table() : Slot(ownLuaClasses_, 0); }
  // MVVM pattern: slot 0 (View) and slot 1 (ViewModel) of the classes; else invalid.
  Table luaClassView() const { return IsMVVM() ? Slot(ownLuaClasses_, 0) : Table(); }
  Table luaClassViewModel() const { return IsMVVM() ? Slot(ownLuaClasses_, 1) : Table(); }
  // The class of `slot`, whatever the pattern; invalid past the array.
  Table ClassOfSlot(size_t slot) const { return Slot(ownLuaClasses_, slot); }

  const std::vector<std::string>& LuaScriptNames() const {
    return IsMVVM() ? m_LuaScriptNamesMVVM : m_LuaScriptNamesNone;
  }
  const std::vector<std::string>& LuaSuperScriptNames() const {
    return IsMVVM() ? m_LuaSuperScriptNamesMVVM : m_LuaSuperScriptNamesNone;
  }
  std::string LuaScriptCommonName() const { return IsMVVM() ? m_LuaScriptCommonNameMVVM : std::string(); }

  // The run-time arrays of the active pattern, open to the scripts.
  std::vector<Table> ownLuaEnvs_, ownLuaClasses_;
  std::vector<Function> luaAwakes_, luaStarts_, luaProcs_, luaOnDestroys_;
  std::vector<engine::Ref<MiniLuaBehaviour>> luaBehavioursEmbedded_;
  Table luaParams_;

  static void BindLua(engine::lua::State& lua);

  // Serialised, in this order.
  std::string m_LuaScriptCommonNameMVVM;
  std::vector<std::string> m_LuaScriptNamesMVVM;
  std::vector<std::string> m_LuaSuperScriptNamesMVVM;
  std::vector<MiniLuaBindValue> m_BindValues;
  std::vector<std::string> m_LuaScriptNamesNone;
  std::vector<std::string> m_LuaSuperScriptNamesNone;
  MiniPatternType m_PatternType = MiniPatternType::None;
  MiniPrefabType m_PrefabType = MiniPrefabType::UI;
  bool m_UseProc = false;
  bool m_MaskLayer = false;
  bool m_UseCollider2DLifeCycles = false;
  bool m_UseCollider3DLifeCycles = false;
  bool m_UseTrigger2DLifeCycles = false;
  bool m_UseTrigger3DLifeCycles = false;
  bool m_OpenAnimation = false;
  bool m_CloseAnimation = false;
  std::string m_LuaAuthorName;
  std::string m_LuaDescript;
  std::vector<MiniLuaInjection> m_Injections;
  engine::Ref<MiniCollider2DLifeCyclesBehaviour> m_Collider2DLifeCyclesBehaviour;
  engine::Ref<MiniCollider3DLifeCyclesBehaviour> m_Collider3DLifeCyclesBehaviour;
  engine::Ref<MiniTrigger2DLifeCyclesBehaviour> m_Trigger2DLifeCyclesBehaviour;
  engine::Ref<MiniTrigger3DLifeCyclesBehaviour> m_Trigger3DLifeCyclesBehaviour;
  std::string m_WorkStationName;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static Table Slot(const std::vector<Table>& tables, size_t slot) {
    return slot < tables.size() ? tables[slot] : Table();
  }
  // Builds everything up to "Awake"; false when the wake-up stops early.
  bool Wake();
  Table NewInstanceTable() const;
  void Inject(Table& instance, const MiniLuaInjection& injection);
  void InjectBehaviour(Table& instance, const MiniLuaInjection& injection);
  engine::Routine StartLua();

  engine::Ref<MiniUIComponent> m_UIComponent;
  engine::Ref<MiniLuaComponent> m_LuaComponent;
  bool m_IsAwakeAppended = false;
  bool m_IsAwaking = false;
  bool m_ProcEnabled = false;
};

}  // namespace kestrin::mini
