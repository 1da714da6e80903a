// Binding the Lua behaviours of 1,000 template instances, each with five injections (the
// title object, its transform, a text, an integer and a float): the instance table, the
// injections, the class-creation callback and the class's "Awake". Instancing and
// destruction are left out of the timing. The per_behaviour counter is the cost of one.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "runtime/core/lua/lua_behaviour.h"
#include "runtime/core/lua/lua_component.h"
#include "runtime/core/root/kestrin_components_group.h"
#include "runtime/runtime_registry.h"

namespace {

namespace fs = std::filesystem;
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
  Fixture() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("kestrin-bench-" + std::to_string(random()) + std::to_string(random()));
    engine::EngineLog::SetConsoleEnabled(false);
    runtime::RegisterRuntimeTypes();
    Write(root_ / "game/resources/Aes.json",
          R"({"type": "Kestrin.Runtime.AesPassward", "fields": {"ArchiveKey": "TEST-ONLY-archive-key-0123456789",
             "HttpKey": "TEST-ONLY-http-key-0123456789abc", "NormalKey": "TEST-ONLY-normal-key-0123456789a",
             "NormalIv": "TEST-ONLY-iv-012", "LuaKey": "TEST-ONLY-lua-key"}})");
    Write(root_ / "game/boot.json", R"({"objects": [{"name": "Kestrin", "components": [
             {"type": "Kestrin.Runtime.LauncherComponent"}, {"type": "Kestrin.Runtime.AssetComponent"},
             {"type": "Kestrin.Runtime.LuaComponent", "fields": {"m_EntryLuaScriptName": "main"}},
             {"type": "Kestrin.Runtime.UIComponent"}]}]})");
    engine::EngineOptions options;
    options.gameFolder = root_ / "game";
    options.dataFolder = root_ / "data";
    options.clock = std::make_shared<engine::ManualClock>();
    options.workerThreads = 1;
    engine_ = std::make_unique<engine::Engine>(options);
    engine::LoadSceneFile(*engine_, root_ / "game/boot.json", "boot.json");
    lua_ = runtime::KestrinComponentsGroup::Find<runtime::LuaComponent>();
    lua_->LuaCreateLuaClassFromCSEventDelegate = engine::lua::Function(lua_->Env()->DoString(kScripts)[0]);

    // The template: a panel with a title and five injections.
    template_ = engine_->world().CreateDetached("Panel");
    engine::GameObject* title = engine_->world().CreateObject("Title", template_.get());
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
    canvas_ = engine_->world().CreateObject("Canvas");
  }
  ~Fixture() {
    template_.reset();
    lua_ = nullptr;
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::vector<runtime::LuaBehaviour*> Instantiate(int count) {
    std::vector<runtime::LuaBehaviour*> behaviours;
    for (int i = 0; i < count; ++i)
      behaviours.push_back(engine_->world().Instantiate(*template_, canvas_)->GetComponent<runtime::LuaBehaviour>());
    return behaviours;
  }
  void DestroyAll() {
    while (canvas_->childCount() > 0) engine_->world().DestroyImmediate(canvas_->GetChild(canvas_->childCount() - 1));
    lua_->Env()->CollectGarbage();
  }

 private:
  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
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
