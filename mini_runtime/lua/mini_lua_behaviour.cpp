/*
 * Turns a behaviour's serialised settings into a live Lua instance and drives its callbacks.
 * AwakeAppended guards Wake against re-entry; Wake fills the instance table with the injections,
 * passes it to the class factory and stores the callbacks in slot 0 of the run-time arrays.
 * StartLua waits for the woken flag, runs the start callbacks and then opens Proc, while OnDestroy
 * runs the last callbacks and empties the arrays. Scripts may destroy the behaviour while they
 * run, so the wake-up and Proc hold a Ref to it and test that before touching members again.
 */
#include "mini_runtime/lua/mini_lua_behaviour.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/lua/mini_lua_component.h"
#include "mini_runtime/ui/mini_ui_component.h"
#include "runtime/lua/injected_object_wake.h"
#include "runtime/lua/lua_injection.h"
#include "runtime/lua/lua_instance_table.h"

namespace kestrin::mini {
namespace {

namespace lua = engine::lua;
using Kind = MiniLuaInjection::InjectionType;

// A value that is not a function gives an invalid Function, which CallAll skips, so a script may
// leave out callbacks it does not need.
lua::Function ReadFunction(const lua::Table& table, const char* name) {
  lua::Value value = table.Get(std::string(name));
  return value.IsFunction() ? lua::Function(value) : lua::Function();
}

void CallAll(const std::vector<lua::Function>& functions) {
  // The loop runs over a copy because a callback can replace the member array through a property
  // such as LuaProcs, which would invalidate the iterators. An error in one function leaves the
  // loop, and the functions after it do not run.
  for (const lua::Function& function : std::vector<lua::Function>(functions))
    if (function.IsValid()) function.Call();
}

// Ties each serialised name to its member. The order must stay that of the header's declarations,
// and a new serialised member needs an entry here as well as there.
constexpr auto kBehaviourFields = [](auto& fields) {
  using B = MiniLuaBehaviour;
  fields.Field("m_LuaScriptCommonNameMVVM", &B::m_LuaScriptCommonNameMVVM)
      .Field("m_LuaScriptNamesMVVM", &B::m_LuaScriptNamesMVVM)
      .Field("m_LuaSuperScriptNamesMVVM", &B::m_LuaSuperScriptNamesMVVM)
      .Field("m_BindValues", &B::m_BindValues)
      .Field("m_LuaScriptNamesNone", &B::m_LuaScriptNamesNone)
      .Field("m_LuaSuperScriptNamesNone", &B::m_LuaSuperScriptNamesNone)
      .Field("m_PatternType", &B::m_PatternType)
      .Field("m_PrefabType", &B::m_PrefabType)
      .Field("m_UseProc", &B::m_UseProc)
      .Field("m_MaskLayer", &B::m_MaskLayer)
      .Field("m_UseCollider2DLifeCycles", &B::m_UseCollider2DLifeCycles)
      .Field("m_UseCollider3DLifeCycles", &B::m_UseCollider3DLifeCycles)
      .Field("m_UseTrigger2DLifeCycles", &B::m_UseTrigger2DLifeCycles)
      .Field("m_UseTrigger3DLifeCycles", &B::m_UseTrigger3DLifeCycles)
      .Field("m_OpenAnimation", &B::m_OpenAnimation)
      .Field("m_CloseAnimation", &B::m_CloseAnimation)
      .Field("m_LuaAuthorName", &B::m_LuaAuthorName)
      .Field("m_LuaDescript", &B::m_LuaDescript)
      .Field("m_Injections", &B::m_Injections)
      .Field("m_Collider2DLifeCyclesBehaviour", &B::m_Collider2DLifeCyclesBehaviour)
      .Field("m_Collider3DLifeCyclesBehaviour", &B::m_Collider3DLifeCyclesBehaviour)
      .Field("m_Trigger2DLifeCyclesBehaviour", &B::m_Trigger2DLifeCyclesBehaviour)
      .Field("m_Trigger3DLifeCyclesBehaviour", &B::m_Trigger3DLifeCyclesBehaviour)
      .Field("m_WorkStationName", &B::m_WorkStationName);
};

}  // namespace

const engine::TypeInfo& MiniLuaBehaviour::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniLuaBehaviour>("Kestrin.MiniRuntime.MiniLuaBehaviour", kBehaviourFields);
  return type;
}

void MiniLuaBehaviour::AwakeAppended() {
  // The awaking flag ends cycles. If A injects B and B injects A, waking A wakes B, whose own
  // injection calls A again and returns here. A has no class yet at that point, so B's field for A
  // stays unset.
  if (m_IsAwakeAppended || m_IsAwaking) return;
  engine::Ref<MiniLuaBehaviour> self(this);
  // Every exit clears the flag, so a wake-up that stopped or failed is tried again.
  struct Waking {
    engine::Ref<MiniLuaBehaviour>& self;
    ~Waking() {
      // This also runs while a Lua error unwinds the stack. The Ref is tested because scripts may
      // have destroyed the behaviour, and its flag must not be written then.
      if (self) self->m_IsAwaking = false;
    }
  } waking{self};
  if (!Wake() || !self) return;
  CallAll(luaAwakes_);
  // Set only after the Awake functions have returned. If one raises, the behaviour counts as not
  // woken, and the next call builds a new instance table from the beginning.
  if (self) m_IsAwakeAppended = true;
}

bool MiniLuaBehaviour::Wake() {
  m_UIComponent = MiniKestrinComponentsGroup::GetComponent<MiniUIComponent>();
  if (!m_UIComponent) return false;
  m_LuaComponent = MiniKestrinComponentsGroup::GetComponent<MiniLuaComponent>();
  if (!m_LuaComponent) return false;
  // Set before any injection is processed, so a nested wake-up finds it. Wake does not reset it on
  // its early returns; the guard in AwakeAppended does.
  m_IsAwaking = true;
  // Each array gets one invalid entry, so slot 0 can be assigned by index later and a retry keeps
  // nothing from an earlier attempt.
  ownLuaEnvs_.assign(1, Table());
  ownLuaClasses_.assign(1, Table());
  luaAwakes_.assign(1, Function());
  luaStarts_.assign(1, Function());
  luaProcs_.assign(1, Function());
  luaBehavioursEmbedded_.clear();
  luaOnDestroys_.assign(1, Function());

  // A reference into this object, still used at the factory call below. That holds because the
  // injection loop leaves as soon as self is gone.
  const std::vector<std::string>& names = LuaScriptNames();
  if (names.empty() || names.front().empty()) return false;
  lua::State* env = m_LuaComponent->Env();
  if (!env) return false;

  engine::Ref<MiniLuaBehaviour> self(this);
  Table instance = runtime::NewLuaInstanceTable(*env);
  // Written before the injections, so an injection named "cs" would replace it. Likewise, of two
  // injections with the same name, the later one that resolves wins.
  instance.RawSet(std::string("cs"), this);
  // Stored before the injections run, so scripts of an injected behaviour can already reach this
  // table through the lua property.
  ownLuaEnvs_[0] = instance;
  // A copy: an injected behaviour's scripts may destroy this one.
  const std::vector<MiniLuaInjection> injections = m_Injections;
  for (const MiniLuaInjection& injection : injections) {
    Inject(instance, injection);
    if (!self) return false;
  }

  // The component is tested again because injected scripts have run since the first test and may
  // have removed it.
  lua::Function factory = m_LuaComponent ? m_LuaComponent->LuaCreateLuaClassFromCSEventDelegate() : lua::Function();
  if (!factory.IsValid()) return false;
  lua::Value luaClass = factory.Call<lua::Value>(instance, names.front());
  if (!self) return false;
  // An answer that is not a table does not stop the wake-up: the class slot stays invalid and the
  // callbacks are still read from the instance table.
  ownLuaClasses_[0] = luaClass.IsTable() ? Table(luaClass) : Table();
  // The callbacks are read only after the factory has run, and from the instance table rather than
  // the returned class. A function a script assigns later does not replace the one stored here.
  luaAwakes_[0] = ReadFunction(instance, "Awake");
  luaStarts_[0] = ReadFunction(instance, "Start");
  luaProcs_[0] = ReadFunction(instance, "Proc");
  luaOnDestroys_[0] = ReadFunction(instance, "OnDestroy");

  // A flag whose relay is not set binds nothing.
  if (m_UseCollider2DLifeCycles && m_Collider2DLifeCyclesBehaviour)
    m_Collider2DLifeCyclesBehaviour->LuaBinding(instance);
  if (m_UseCollider3DLifeCycles && m_Collider3DLifeCyclesBehaviour)
    m_Collider3DLifeCyclesBehaviour->LuaBinding(instance);
  if (m_UseTrigger2DLifeCycles && m_Trigger2DLifeCyclesBehaviour) m_Trigger2DLifeCyclesBehaviour->LuaBinding(instance);
  if (m_UseTrigger3DLifeCycles && m_Trigger3DLifeCyclesBehaviour) m_Trigger3DLifeCyclesBehaviour->LuaBinding(instance);
  return true;
}

// Writes one injection into the instance table. Plain values are converted from Variant, a
// LuaBehaviour goes through InjectBehaviour, and the remaining kinds use the object in Obj. An
// object that cannot be resolved leaves the field unset and raises nothing.
void MiniLuaBehaviour::Inject(Table& instance, const MiniLuaInjection& injection) {
  Kind kind = injection.InjectionTypeName;
  const std::string& name = injection.Name;
  switch (kind) {
    case Kind::Int32:
      return instance.RawSet(name, runtime::LuaInjection::ToInt32(injection.Variant));
    case Kind::Float:
      return instance.RawSet(name, runtime::LuaInjection::ToFloat(injection.Variant));
    case Kind::String:
      return instance.RawSet(name, injection.Variant);
    case Kind::Boolean:
      return instance.RawSet(name, runtime::LuaInjection::ToBoolean(injection.Variant));
    case Kind::LuaBehaviour:
      return InjectBehaviour(instance, injection);
    default:
      break;
  }
  engine::Object* object = injection.Obj.Get();
  if (!object) return;
  if (kind == Kind::GameObject) {
    auto* gameObject = dynamic_cast<engine::GameObject*>(object);
    if (!gameObject) return;
    // InfoEx names the wanted component; empty or "---" asks for the GameObject itself.
    if (injection.InfoEx.empty() || injection.InfoEx == "---") return instance.RawSet(name, gameObject);
    for (const auto& component : gameObject->components()) {
      const engine::TypeInfo& type = component->Type();
      // Either form of the type name matches, and the first match in component order wins. The
      // component's own type is compared, so naming a base class does not find a derived
      // component.
      if (type.Name() == injection.InfoEx || type.FullName() == injection.InfoEx)
        return instance.RawSet(name, component.get());
    }
    return;
  }
  // An object of another type than the kind states leaves the field unset.
  const engine::TypeInfo* type = MiniLuaInjection::ObjectType(kind);
  if (type && object->Type().Is(*type)) instance.RawSet(name, object);
}

// Sets the field to the injected behaviour's class table, not to the behaviour. InfoEx picks the
// slot by script name: with names {"View", "ViewModel"}, "View" gives slot 0 and "ViewModel" slot
// 1. Wake fills slot 0 only, so slot 1 leaves the field unset unless a script has extended
// OwnLuaClasses. A name not in the list returns before anything is woken.
void MiniLuaBehaviour::InjectBehaviour(Table& instance, const MiniLuaInjection& injection) {
  auto* injected = dynamic_cast<MiniLuaBehaviour*>(injection.Obj.Get());
  if (!injected) return;
  const std::vector<std::string>& names = injected->LuaScriptNames();
  auto found = std::find(names.begin(), names.end(), injection.InfoEx);
  if (found == names.end()) return;
  // Reduced to a number now, because names and found point into the injected behaviour, which may
  // not survive its own wake-up.
  size_t slot = static_cast<size_t>(found - names.begin());

  engine::Ref<MiniLuaBehaviour> self(this), bound(injected);
  MiniAssetComponent* asset = MiniRoot::Asset();
  runtime::WakeInjectedObject(*injected->gameObject(), asset ? asset->gameObject() : nullptr, [&] {
    if (bound) bound->AwakeAppended();
  });
  // The woken scripts may have destroyed either side, and both are needed below: this behaviour
  // for its instance table, the other for its class.
  if (!self || !bound) return;
  Table luaClass = bound->ClassOfSlot(slot);
  if (luaClass.IsValid()) instance.RawSet(injection.Name, luaClass);
}

void MiniLuaBehaviour::Proc() {
  // False until the Start functions have finished, so a Proc call made from inside Start does
  // nothing.
  if (!m_ProcEnabled) return;
  engine::Ref<MiniLuaBehaviour> self(this);
  CallAll(luaProcs_);
  if (!self) return;
  // Copied because a Proc may change the list, and kept as Refs so that a behaviour destroyed by
  // an earlier one is skipped. The m_UseProc test applies to embedded behaviours; this behaviour's
  // own flag is not consulted here.
  const std::vector<engine::Ref<MiniLuaBehaviour>> embedded = luaBehavioursEmbedded_;
  for (const engine::Ref<MiniLuaBehaviour>& behaviour : embedded)
    if (behaviour && behaviour->m_UseProc && behaviour->gameObject()->activeInHierarchy()) behaviour->Proc();
}

void MiniLuaBehaviour::Start() { StartRoutine(StartLua()); }

// The engine may start the behaviour before anything has woken it, so this checks the flag once
// per frame until the wake-up succeeds. A behaviour that is already woken does not wait.
engine::Routine MiniLuaBehaviour::StartLua() {
  while (!m_IsAwakeAppended) co_await engine::EndOfFrame();
  CallAll(luaStarts_);
  // Reached only if no Start function raised, so an error in Start leaves Proc switched off.
  m_ProcEnabled = true;
}

void MiniLuaBehaviour::OnDestroy() {
  const std::vector<Function> onDestroys = luaOnDestroys_;
  // The tables go whatever the scripts do.
  struct Release {
    MiniLuaBehaviour& self;
    ~Release() {
      self.ownLuaEnvs_.clear();
      self.ownLuaClasses_.clear();
      self.luaAwakes_.clear();
      self.luaStarts_.clear();
      self.luaProcs_.clear();
      self.luaOnDestroys_.clear();
      self.luaBehavioursEmbedded_.clear();
      self.m_Injections.clear();
    }
  } release{*this};
  // The guard's destructor runs after this call, so the OnDestroy functions still find the
  // instance and class tables. If Awake raised, OnDestroy had already been read and is called here
  // too; if the wake-up stopped before the arrays were set, there is nothing to call.
  CallAll(onDestroys);
}

void MiniLuaBehaviour::BindLua(engine::lua::State& state) {
  using B = MiniLuaBehaviour;
  // The relay, injection, bind value and enum types are registered along with the class because
  // its properties hand them out.
  BindMiniLifeCyclesBehaviours(state);
  MiniLuaInjection::BindLua(state);
  MiniLuaBindValue::BindLua(state);
  lua::BindEnum<MiniPatternType>(state, "Kestrin.MiniRuntime.MiniPatternType",
                                 {{"None", MiniPatternType::None}, {"MVVM", MiniPatternType::MVVM}});
  lua::BindEnum<MiniPrefabType>(state, "Kestrin.MiniRuntime.MiniPrefabType",
                                {{"UI", MiniPrefabType::UI}, {"Entity", MiniPrefabType::Entity}});
  // The array getters return copies, so changing a returned list does not alter the behaviour. A
  // script has to assign a whole array, which replaces all slots.
  lua::Class<B>(state, "Kestrin.MiniRuntime.MiniLuaBehaviour")
      .Base<engine::Behaviour>()
      .Method("AwakeAppended", &B::AwakeAppended)
      .Method("Proc", &B::Proc)
      .Property("lua", &B::lua)
      .Property("luaClass", &B::luaClass)
      .Property("luaClassView", &B::luaClassView)
      .Property("luaClassViewModel", &B::luaClassViewModel)
      .Property(
          "OwnLuaEnvs", [](B& b) { return b.ownLuaEnvs_; }, [](B& b, std::vector<Table> v) { b.ownLuaEnvs_ = v; })
      .Property(
          "OwnLuaClasses", [](B& b) { return b.ownLuaClasses_; },
          [](B& b, std::vector<Table> v) { b.ownLuaClasses_ = v; })
      .Property(
          "LuaAwakes", [](B& b) { return b.luaAwakes_; }, [](B& b, std::vector<Function> v) { b.luaAwakes_ = v; })
      .Property(
          "LuaStarts", [](B& b) { return b.luaStarts_; }, [](B& b, std::vector<Function> v) { b.luaStarts_ = v; })
      .Property(
          "LuaProcs", [](B& b) { return b.luaProcs_; }, [](B& b, std::vector<Function> v) { b.luaProcs_ = v; })
      .Property(
          "LuaOnDestroys", [](B& b) { return b.luaOnDestroys_; },
          [](B& b, std::vector<Function> v) { b.luaOnDestroys_ = v; })
      .Property(
          "LuaBehavioursEmbedded",
          [](B& b) {
            std::vector<B*> list;
            // A destroyed behaviour appears as null, which keeps the other entries at their
            // positions.
            for (const auto& e : b.luaBehavioursEmbedded_) list.push_back(e.Get());
            return list;
          },
          [](B& b, std::vector<B*> v) { b.luaBehavioursEmbedded_.assign(v.begin(), v.end()); })
      .Property(
          "LuaParams", [](B& b) { return b.luaParams_; }, [](B& b, Table t) { b.luaParams_ = t; })
      .Property("LuaScriptNames", &B::LuaScriptNames)
      .Property("LuaSuperScriptNames", &B::LuaSuperScriptNames)
      .Property("LuaScriptCommonName", &B::LuaScriptCommonName)
      .Property(
          "UseProc", [](B& b) { return b.m_UseProc; }, [](B& b, bool v) { b.m_UseProc = v; })
      .Property("PrefabType", [](B& b) { return b.m_PrefabType; })
      .Property("MaskLayer", [](B& b) { return b.m_MaskLayer; })
      .Property("UseCollider2DLifeCycles", [](B& b) { return b.m_UseCollider2DLifeCycles; })
      .Property("UseCollider3DLifeCycles", [](B& b) { return b.m_UseCollider3DLifeCycles; })
      .Property("UseTrigger2DLifeCycles", [](B& b) { return b.m_UseTrigger2DLifeCycles; })
      .Property("UseTrigger3DLifeCycles", [](B& b) { return b.m_UseTrigger3DLifeCycles; })
      .Property("OpenAnimation", [](B& b) { return b.m_OpenAnimation; })
      .Property("CloseAnimation", [](B& b) { return b.m_CloseAnimation; })
      .Property("Injections",
                [](B& b) {
                  std::vector<std::shared_ptr<MiniLuaInjection>> copies;
                  // Scripts get separate copies, not pointers into m_Injections. A held item
                  // therefore outlives the clearing in OnDestroy, and edits to it do not reach the
                  // serialised data.
                  for (const auto& i : b.m_Injections) copies.push_back(std::make_shared<MiniLuaInjection>(i));
                  return copies;
                })
      .Property("BindValues",
                [](B& b) {
                  std::vector<std::shared_ptr<MiniLuaBindValue>> copies;
                  // Copied as with Injections, so an item held by a script does not depend on this
                  // behaviour's lifetime.
                  for (const auto& v : b.m_BindValues) copies.push_back(std::make_shared<MiniLuaBindValue>(v));
                  return copies;
                })
      .Property("Collider2DLifeCyclesBehaviour", [](B& b) { return b.m_Collider2DLifeCyclesBehaviour.Get(); })
      .Property("Collider3DLifeCyclesBehaviour", [](B& b) { return b.m_Collider3DLifeCyclesBehaviour.Get(); })
      .Property("Trigger2DLifeCyclesBehaviour", [](B& b) { return b.m_Trigger2DLifeCyclesBehaviour.Get(); })
      .Property("Trigger3DLifeCyclesBehaviour", [](B& b) { return b.m_Trigger3DLifeCyclesBehaviour.Get(); });
}

}  // namespace kestrin::mini
