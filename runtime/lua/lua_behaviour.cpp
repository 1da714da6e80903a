/*
 * Ties a scene object to a Lua class in two phases. Binding fills a fresh instance table with the
 * injections, building sub-behaviours on the way, and hands it to the class-creation callback; the
 * life-cycle phase then reads the script functions, runs "Awake" and goes down into the
 * sub-behaviours. Only the outermost behaviour starts the second phase, so a whole tree has its
 * classes before the first "Awake" of that tree runs. Since scripts can destroy the object at
 * nearly every step, a weak self reference is tested after calls that may reach Lua, before
 * members are used again.
 */
#include "runtime/lua/lua_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/lua/injected_object_wake.h"
#include "runtime/lua/lua_component.h"
#include "runtime/lua/lua_instance_table.h"
#include "runtime/lua/ui_info.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {
namespace {

namespace lua = engine::lua;
using Kind = LuaInjection::InjectionType;

// A value that is not a function counts as absent, so a script may leave out any life-cycle
// function; callers test IsValid before the call.
lua::Function ReadFunction(const lua::Table& table, const char* name) {
  lua::Value value = table.Get(std::string(name));
  return value.IsFunction() ? lua::Function(value) : lua::Function();
}

}  // namespace

const engine::TypeInfo& LuaBehaviour::StaticType() {
  using B = LuaBehaviour;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<B>("Kestrin.Runtime.LuaBehaviour", [](engine::TypeBuilder<B>& t) {
        t.Field("m_LuaScriptName", &B::m_LuaScriptName)
            .Field("m_LuaSuperScriptName", &B::m_LuaSuperScriptName)
            .Field("m_PrefabType", &B::m_PrefabType)
            .Field("m_MaskLayer", &B::m_MaskLayer)
            .Field("m_useCommonClickCloseView", &B::m_useCommonClickCloseView)
            .Field("m_useCommonClickCloseType", &B::m_useCommonClickCloseType)
            .Field("m_OpenAnimation", &B::m_OpenAnimation)
            .Field("m_CloseAnimation", &B::m_CloseAnimation)
            .Field("m_LuaAuthorName", &B::m_LuaAuthorName)
            .Field("m_LuaDescript", &B::m_LuaDescript)
            .Field("m_Injections", &B::m_Injections)
            .Field("m_AutoLoadLua", &B::m_AutoLoadLua);
      });
  return type;
}

void LuaBehaviour::Awake() {
  // Passes false because a behaviour that loads itself has no parent to start its life cycle.
  // Without the flag it stays unbound until someone calls AwakeAppended.
  if (m_AutoLoadLua) AwakeAppended(false);
}

void LuaBehaviour::AwakeAppended(bool isSubLua) {
  // A call while this behaviour is being bound comes from injections that lead back to it
  // (itself, or sub-behaviours naming each other) and would recurse for ever.
  if (m_Initialized || m_Binding) return;
  engine::Ref<LuaBehaviour> self(this);
  m_Binding = true;
  try {
    Bind(isSubLua);
  } catch (...) {
    // The flag lives in the object, so it is written only if the object survived. It is cleared on
    // failure too; otherwise every later attempt to bind would return at once.
    if (self) m_Binding = false;
    throw;
  }
  if (self) m_Binding = false;
}

// Every call into Lua may destroy this behaviour's object at once (DestroyImmediate): the
// binding ends there, since the behaviour is gone.
void LuaBehaviour::Bind(bool isSubLua) {
  engine::Ref<LuaBehaviour> self(this);
  // The UI manager stands above the Lua host, so it is known here by name only.
  m_UIComponent = KestrinComponentsGroup::Find("Kestrin.Runtime.UIComponent");
  if (!m_UIComponent) {
    Log::Fatal("UIComponent 无效。");
    Log::Fatal("UI Component 无效。");
    return;
  }
  auto* luaComponent = KestrinComponentsGroup::GetComponent<LuaComponent>();
  if (!luaComponent) {
    Log::Fatal("Lua Component 无效。");
    return;
  }
  lua::State* env = luaComponent->Env();
  // Without an environment no class-creation callback was ever bound.
  if (!env) {
    Log::Fatal("LuaCreateLuaClassFromCSEventDelegate 无效。");
    return;
  }

  // The table must be filled before the class-creation callback gets it, so that the injected keys
  // are already there when the class is made.
  m_Lua = NewLuaInstanceTable(*env);
  m_Lua.RawSet(std::string("cs"), static_cast<LuaBehaviour*>(this));

  // AwakeAppended(true) leaves m_Initialized false, so a sub-behaviour can be bound again before
  // its parent starts it. Without this its own children would then be listed twice.
  m_SubLuaBehaviours.clear();
  for (size_t i = 0; i < m_Injections.size(); ++i) {
    Inject(m_Injections[i]);
    if (!self) return;
  }

  // Read after the injections: a sub-behaviour's scripts may have bound it meanwhile.
  lua::Function create = luaComponent->LuaCreateLuaClassFromCSEventDelegate;
  if (!create.IsValid()) {
    Log::Fatal("LuaCreateLuaClassFromCSEventDelegate 无效。");
    return;
  }
  lua::Value luaClass = create.Call<lua::Value>(m_Lua, m_LuaScriptName);
  if (!self) return;
  // Any result but a table leaves the class invalid, which a parent injecting this behaviour then
  // logs as an uninitialised class.
  m_LuaClass = luaClass.IsTable() ? lua::Table(luaClass) : lua::Table();
  // A sub-behaviour stops here; its parent's BindLifeCycle carries on with it later.
  if (!isSubLua) BindLifeCycle();
}

void LuaBehaviour::Inject(const LuaInjection& injection) {
  Kind kind = injection.InjectionTypeName;
  engine::Object* object = injection.Obj.Get();
  // An empty reference is skipped without a log, and its key stays unset. Number, string and
  // boolean kinds take their value from Variant and pass this test.
  if (LuaInjection::UsesObj(kind) && !object) return;
  const std::string& key = injection.Name;
  switch (kind) {
    case Kind::LuaBehaviour:
      return InjectSubBehaviour(injection);
    case Kind::Int32:
      return m_Lua.RawSet(key, LuaInjection::ToInt32(injection.Variant));
    case Kind::Float:
      return m_Lua.RawSet(key, LuaInjection::ToFloat(injection.Variant));
    case Kind::String:
      return m_Lua.RawSet(key, injection.Variant);
    case Kind::Boolean:
      return m_Lua.RawSet(key, LuaInjection::ToBoolean(injection.Variant));
    default:
      break;
  }
  // An object of another type than the kind states leaves the key unset.
  const engine::TypeInfo* type = LuaInjection::ObjectType(kind);
  if (type && object->Type().Is(*type)) m_Lua.RawSet(key, object);
}

void LuaBehaviour::InjectSubBehaviour(const LuaInjection& injection) {
  auto* sub = dynamic_cast<LuaBehaviour*>(injection.Obj.Get());
  // InfoEx has to equal the script name of the target. If it says "ShopItem" and the target's
  // script is "ShopCell", the injection is logged and dropped; an object that is no LuaBehaviour
  // ends the same way.
  if (!sub || sub->m_LuaScriptName != injection.InfoEx) {
    Log::Error("注入对象 {0} 没有找到合法的lua脚本！", injection.Name);
    return;
  }
  engine::Ref<LuaBehaviour> self(this), bound(sub);
  // Its object serves as the temporary holder for targets under an inactive parent. Without the
  // component the target is woken where it is.
  auto* asset = KestrinComponentsGroup::Find<AssetComponent>();
  WakeInjectedObject(*sub->gameObject(), asset ? asset->gameObject() : nullptr, [&] {
    if (bound) bound->AwakeAppended(true);
  });
  // Must come before the injection is read again: it refers into m_Injections, which OnDestroy
  // clears.
  if (!self) return;
  // A sub-behaviour destroyed by its own scripts has no class to give.
  if (bound && bound->m_LuaClass.IsValid()) {
    m_Lua.RawSet(injection.Name, bound->m_LuaClass);
    // Only behaviours listed here are started by BindLifeCycle, so one that failed to get a class
    // is never given "__parentLua" by this parent.
    m_SubLuaBehaviours.push_back(bound);
  } else {
    // Also reached by cycles. If A injects B and B injects A, binding A first binds B; B's call
    // back into A returns at once because A is still binding and has no class, so B logs this. A
    // then receives B's class as usual.
    Log::Error("注入对象 {0} 还未初始化luaClass脚本 {1} ！", injection.Name, injection.InfoEx);
  }
}

void LuaBehaviour::BindLifeCycle() {
  // The first test keeps "Awake" from running twice when two parents share one sub-behaviour; the
  // second skips a behaviour that was never given a table.
  if (m_Initialized || !m_Lua.IsValid()) return;
  // Read once, after the class was created. A function the script puts in the table later under
  // one of these names is not picked up.
  m_Awake = ReadFunction(m_Lua, "Awake");
  m_Start = ReadFunction(m_Lua, "Start");
  m_Proc = ReadFunction(m_Lua, "Proc");
  m_OnDestroy = ReadFunction(m_Lua, "OnDestroy");
  engine::Ref<LuaBehaviour> self(this);  // as in Bind
  if (m_Awake.IsValid()) m_Awake.Call();
  if (!self) return;
  // Set only after "Awake" returned, since StartLua waits for it. If "Awake" raises, the flag
  // stays false and "Start" is not called.
  m_Initialized = true;
  for (size_t i = 0; i < m_SubLuaBehaviours.size(); ++i) {
    engine::Ref<LuaBehaviour> sub = m_SubLuaBehaviours[i];
    if (!sub) continue;
    sub->m_LuaClass.Set(std::string("__parentLua"), m_LuaClass);
    if (!self) return;
    // Goes depth first: for a parent P with children A and B, where A has a child A1, "Awake" runs
    // in the order P, A, A1, B. The child is tested again because setting the key may have run a
    // script.
    if (sub) sub->BindLifeCycle();
    if (!self) return;
  }
}

void LuaBehaviour::Start() { StartRoutine(StartLua()); }

// Waits one frame end at a time for as long as the behaviour is not initialised, so a behaviour
// bound long after its creation still gets its "Start".
engine::Routine LuaBehaviour::StartLua() {
  while (!m_Initialized) co_await engine::EndOfFrame();
  if (m_Start.IsValid()) m_Start.Call();
}

void LuaBehaviour::OnDestroy() {
  // A local copy keeps the function alive for the whole call, whatever happens to the member.
  lua::Function onDestroy = m_OnDestroy;
  // The tables and functions go whatever the script does.
  auto release = [this] {
    m_Injections.clear();
    m_Awake = m_Start = m_Proc = m_OnDestroy = {};
    m_Lua = {};
    m_LuaClass = {};
  };
  try {
    if (onDestroy.IsValid()) onDestroy.Call();
  } catch (...) {
    // Releases before passing the error on, so a failing script does not keep its tables alive
    // through this behaviour.
    release();
    throw;
  }
  release();
}

void LuaBehaviour::BindLua(lua::State& state) {
  using B = LuaBehaviour;
  // Properties registered with a getter alone, such as PrefabType, have no setter for scripts.
  // LuaScriptName has one, but it matters only before binding, when the name is passed to the
  // class-creation callback.
  lua::Class<B>(state, "Kestrin.Runtime.LuaBehaviour")
      .Base<engine::Behaviour>()
      .Method("AwakeAppended", &B::AwakeAppended)
      .Params({"isSubLua"})
      .Property("LuaScriptName", &B::LuaScriptName, &B::SetLuaScriptName)
      .Property("LuaSuperScriptName", &B::LuaSuperScriptName, &B::SetLuaSuperScriptName)
      .Property("PrefabType", &B::PrefabType)
      .Property("MaskLayer", &B::MaskLayer)
      .Property("UseCommonClickCloseView", &B::UseCommonClickCloseView)
      .Property("UseCommonClickCloseType", &B::UseCommonClickCloseType, &B::SetUseCommonClickCloseType)
      .Property("OpenAnimation", &B::OpenAnimation)
      .Property("CloseAnimation", &B::CloseAnimation)
      .Property("Injections",
                [](B& self) {
                  // Copies: the list is the behaviour's serialised data.
                  std::vector<std::shared_ptr<LuaInjection>> copies;
                  for (const LuaInjection& injection : self.Injections())
                    copies.push_back(std::make_shared<LuaInjection>(injection));
                  return copies;
                })
      .Property("lua", [](B& self) { return self.lua(); })
      .Property("luaClass", [](B& self) { return self.luaClass(); })
      .Property(
          "LuaParams", [](B& self) { return self.LuaParams(); },
          [](B& self, lua::Table params) { self.SetLuaParams(params); })
      .Property("LuaProc", [](B& self) { return self.LuaProc(); })
      .Property(
          "UIInfo", [](B& self) { return self.UIInfo(); },
          [](B& self, std::shared_ptr<runtime::UIInfo> info) { self.SetUIInfo(std::move(info)); });
}

}  // namespace kestrin::runtime
