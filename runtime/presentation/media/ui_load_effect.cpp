/*
 * Ties a component to a Lua companion object. OnEnable or StartLoadEffect sets isLoadEffect and
 * calls BindLuaCompanion, which fills an instance table, has the class-creation callback turn it
 * into the companion, and runs its "Awake". OnDestroy calls the companion's "OnDestroy" and drops
 * the Lua references.
 */
#include "runtime/presentation/media/ui_load_effect.h"

#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/lua/lua_component.h"
#include "runtime/lua/lua_instance_table.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {
constexpr auto kLoadEffectFields = [](auto& fields) {
  fields.Field("isClip", &UiLoadEffect::isClip)
      .Field("effectID", &UiLoadEffect::effectID)
      .Field("initializeLoad", &UiLoadEffect::initializeLoad)
      .Field("isLoadEffect", &UiLoadEffect::isLoadEffect);
};

// A nil or non-function member counts as missing.
lua::Function FunctionMember(const lua::Table& table, const char* name) {
  lua::Value value = table.Get(std::string(name));
  return value.IsFunction() ? lua::Function(value) : lua::Function();
}
}  // namespace

const engine::TypeInfo& UiLoadEffect::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UiLoadEffect>("Kestrin.Runtime.UiLoadEffect", kLoadEffectFields);
  return type;
}

void UiLoadEffect::OnEnable() {
  // Enabling the object again does not bind a second time, as isLoadEffect stays set until
  // OnDestroy. It is a serialised field too, so a template that stores true suppresses this bind.
  if (initializeLoad && !effectID.empty() && !isLoadEffect) {
    isLoadEffect = true;
    BindLuaCompanion();
  }
}

void UiLoadEffect::StartLoadEffect() {
  if (isLoadEffect) return;
  // Set before any Lua runs, so a script that calls StartLoadEffect during the bind returns at
  // once.
  isLoadEffect = true;
  BindLuaCompanion();
}

void UiLoadEffect::BindLuaCompanion() {
  auto* luaComponent = KestrinComponentsGroup::GetComponent<LuaComponent>();
  lua::State* env = luaComponent ? luaComponent->Env() : nullptr;
  lua::Function create = env ? luaComponent->LuaCreateLuaClassFromCSEventDelegate : lua::Function();
  if (!create.IsValid()) {
    Log::Fatal("LuaCreateLuaClassFromCSEventDelegate 无效。");
    return;
  }
  lua::Table instance = NewLuaInstanceTable(*env);
  // These entries are set before the class is created, so the callback can already read them.
  instance.RawSet(std::string("cs"), static_cast<UiLoadEffect*>(this));
  instance.RawSet(std::string("effectID"), effectID);
  instance.RawSet(std::string("isClip"), isClip);
  // The scripts may destroy this object from any call into Lua.
  engine::Ref<UiLoadEffect> self(this);
  create.Call(instance, std::string(LuaClassName));
  if (!self) return;
  // Looked up after the create call, since that call gives the table its class.
  luaAwake_ = FunctionMember(instance, "Awake");
  luaOnDestroy_ = FunctionMember(instance, "OnDestroy");
  // Stored before "Awake" runs, so luaTable() already answers if the script asks for it there.
  luaTable_ = instance;
  if (luaAwake_.IsValid()) luaAwake_.Call();
}

void UiLoadEffect::OnDestroy() {
  luaAwake_ = lua::Function();
  // Moved out and cleared before the call, so a nested or repeated OnDestroy finds nothing to
  // call. The table is released only after the script has run.
  lua::Function onDestroy = std::move(luaOnDestroy_);
  luaOnDestroy_ = lua::Function();
  if (onDestroy.IsValid()) onDestroy.Call();
  luaTable_ = lua::Table();
  isLoadEffect = false;
}

void UiLoadEffect::BindLua(lua::State& lua) {
  lua::Class<UiLoadEffect>(lua, "Kestrin.Runtime.UiLoadEffect")
      .Base<engine::Behaviour>()
      .Fields(kLoadEffectFields)
      .Method("StartLoadEffect", &UiLoadEffect::StartLoadEffect)
      .Constant("LuaClassName", std::string(LuaClassName));
}

}  // namespace kestrin::runtime
