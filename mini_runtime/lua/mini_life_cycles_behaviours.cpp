/*
 * Fills a relay's function slots from a Lua instance table and registers the relay types with Lua
 * through one shared template. The slots filled here are the ones Relay later picks by contact
 * phase.
 */
#include "mini_runtime/lua/mini_life_cycles_behaviours.h"

#include <string>

#include "engine/lua/lua.h"

namespace kestrin::mini {

void MiniLifeCyclesRelay::LuaBinding(const engine::lua::Table& instance) {
  for (size_t i = 0; i < names_.size(); ++i) {
    engine::lua::Value value = instance.IsValid() ? instance.Get(std::string(names_[i])) : engine::lua::Value();
    // A missing or non-function field stores an invalid function, which Relay skips. Writing every
    // slot also drops functions left from an earlier binding.
    functions_[i] = value.IsFunction() ? engine::lua::Function(value) : engine::lua::Function();
  }
}

// The text form of the argument completes the type name, so MiniTrigger2DLifeCyclesBehaviour
// becomes "Kestrin.MiniRuntime.MiniTrigger2DLifeCyclesBehaviour".
#define KESTRIN_MINI_RELAY_TYPE(Relay)                                                                 \
  const engine::TypeInfo& Relay::StaticType() {                                                        \
    static const engine::TypeInfo type = engine::TypeInfo::Make<Relay>("Kestrin.MiniRuntime." #Relay); \
    return type;                                                                                       \
  }
KESTRIN_MINI_RELAY_TYPE(MiniCollider2DLifeCyclesBehaviour)
KESTRIN_MINI_RELAY_TYPE(MiniCollider3DLifeCyclesBehaviour)
KESTRIN_MINI_RELAY_TYPE(MiniTrigger2DLifeCyclesBehaviour)
KESTRIN_MINI_RELAY_TYPE(MiniTrigger3DLifeCyclesBehaviour)
#undef KESTRIN_MINI_RELAY_TYPE

namespace {
template <class R>
void BindRelay(engine::lua::State& lua) {
  // The Lua class name is taken from StaticType, which keeps it equal to the engine type name.
  engine::lua::Class<R>(lua, R::StaticType().FullName())
      .template Base<engine::Behaviour>()
      .Method("LuaBinding", [](R& relay, engine::lua::Table instance) { relay.LuaBinding(instance); })
      .Params({"luaEnv"});
}
}  // namespace

void BindMiniLifeCyclesBehaviours(engine::lua::State& lua) {
  BindRelay<MiniCollider2DLifeCyclesBehaviour>(lua);
  BindRelay<MiniCollider3DLifeCyclesBehaviour>(lua);
  BindRelay<MiniTrigger2DLifeCyclesBehaviour>(lua);
  BindRelay<MiniTrigger3DLifeCyclesBehaviour>(lua);
}

}  // namespace kestrin::mini
