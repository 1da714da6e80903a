// Binding the Lua behaviours of 1,000 template instances, each with five injections (the
// title object, its transform, a text, an integer and a float): the instance table, the
// injections, the class-creation callback and the class's "Awake". Instancing and
// destruction are left out of the timing. The per_behaviour counter is the cost of one.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/lua_bench_game.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "runtime/lua/lua_behaviour.h"
#include "runtime/lua/lua_component.h"

namespace {

using namespace kestrin;
using Kind = runtime::LuaInjection::InjectionType;

constexpr int kBehaviours = 1000;

// The class system of the demo, in short: closures over the instance for the life cycle.
constexpr const char* kScripts = R"(
classes = { Panel = { Awake = function(self) self.awoken = self.count + 1 end } }
local hooks = { "Awake", "Start", "Proc", "OnDestroy" }
return function(instance, name)
  local class = classes[name]
  setmetatable(instance, { __index = function(_, key) local v = class[key]; if v ~= nil then return v end; return _G[key] end })
  for _, hook in ipairs(hooks) do
    local method = class[hook]
    if method then instance[hook] = function() return method(instance) end end
  end
  return class
end
)";

class Fixture {
 public:
  Fixture() : game_(R"(, {"type": "Kestrin.Runtime.UIComponent"})") {
    lua_ = &game_.lua();
    lua_->LuaCreateLuaClassFromCSEventDelegate = engine::lua::Function(lua_->Env()->DoString(kScripts)[0]);

    // The template: a panel with a title and five injections.
    template_ = game_.engine().world().CreateDetached("Panel");
    engine::GameObject* title = game_.engine().world().CreateObject("Title", template_.get());
    auto* behaviour = template_->AddComponent<runtime::LuaBehaviour>();
    behaviour->m_LuaScriptName = "Panel";
    auto inject = [&](Kind kind, const char* name, engine::Object* object, const char* variant) {
      runtime::LuaInjection injection;
      injection.InjectionTypeName = kind;
      injection.Name = name;
      injection.Obj = object;
      injection.Variant = variant;
      behaviour->m_Injections.push_back(injection);
    };
    inject(Kind::SceneObject, "title", title, "");
    inject(Kind::Transform, "titleTransform", title->transform(), "");
    inject(Kind::String, "caption", nullptr, "Welcome");
    inject(Kind::Int32, "count", nullptr, "41");
    inject(Kind::Float, "scale", nullptr, "1.25");
    canvas_ = game_.engine().world().CreateObject("Canvas");
  }
  ~Fixture() { template_.reset(); }

  std::vector<runtime::LuaBehaviour*> Instantiate(int count) {
    std::vector<runtime::LuaBehaviour*> behaviours;
    for (int i = 0; i < count; ++i)
      behaviours.push_back(
          game_.engine().world().Instantiate(*template_, canvas_)->GetComponent<runtime::LuaBehaviour>());
    return behaviours;
  }
  void DestroyAll() {
    while (canvas_->childCount() > 0)
      game_.engine().world().DestroyImmediate(canvas_->GetChild(canvas_->childCount() - 1));
    lua_->Env()->CollectGarbage();
  }

 private:
  bench::LuaBenchGame game_;
  runtime::LuaComponent* lua_ = nullptr;
  std::unique_ptr<engine::GameObject> template_;
  engine::GameObject* canvas_ = nullptr;
};

void BM_BindLuaBehaviours(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<runtime::LuaBehaviour*> behaviours = fixture.Instantiate(kBehaviours);
    state.ResumeTiming();
    for (runtime::LuaBehaviour* behaviour : behaviours) behaviour->AwakeAppended(false);
    state.PauseTiming();
    if (!behaviours.back()->IsInitialized()) state.SkipWithError("a behaviour was not bound");
    fixture.DestroyAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
  state.counters["per_behaviour"] =
      benchmark::Counter(kBehaviours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BindLuaBehaviours)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
