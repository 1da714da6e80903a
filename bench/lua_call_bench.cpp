// A bound C++ method called from Lua against a raw lua_CFunction doing the same work:
// check self (a live object of the class), read an integer argument exactly, call the
// method, push its result. Goal: the bound method at most 1.5 times the raw function.
//
// "Method" calls go through the instance's __index as game scripts write them
// (c:Add(1)); "Cached" calls keep the function in a local (local f = c.Add), which
// leaves only the call path itself.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace kestrin::engine {
namespace {

constexpr int kCallsPerRun = 1000;

// The least time of the repetitions: the machine's other load only ever adds time.
double Min(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

class Counter : public Behaviour {
  KESTRIN_OBJECT(Counter, Behaviour)

 public:
  int Add(int amount) { return value += amount; }
  int value = 0;
};

const TypeInfo& Counter::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Counter>("Bench.Counter");
  return type;
}

// What a careful hand-written binding of Counter:Add does, with Lua's own errors.
// Upvalue 1: the class of Counter.
int RawAdd(lua_State* L) {
  lua::Box* box = lua::ToBox(L, 1);
  auto* cls = static_cast<const lua::ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  void* self = box && box->token && box->token->object ? lua::CastBox(box, cls) : nullptr;
  if (!self) return luaL_argerror(L, 1, "Bench.Counter expected");
  int exact = 0;  // a number with an integer value, as the binding takes it: no numeric strings
  lua_Integer amount = lua_type(L, 2) == LUA_TNUMBER ? lua_tointegerx(L, 2, &exact) : 0;
  if (!exact || amount < INT_MIN || amount > INT_MAX) return luaL_argerror(L, 2, "integer expected");
  lua_pushinteger(L, static_cast<Counter*>(self)->Add(static_cast<int>(amount)));
  return 1;
}

class LuaWorld {
 public:
  LuaWorld() {
    std::random_device random;
    data_ = std::filesystem::temp_directory_path() / ("kestrin-bench-" + std::to_string(random()));
    EngineOptions options;
    options.dataFolder = data_;
    options.workerThreads = 1;
    engine_ = std::make_unique<Engine>(options);
    state_ = std::make_unique<lua::State>();
    lua::BindEngine(*state_);
    lua::Class<Counter>(*state_, "Bench.Counter").Base<Behaviour>().Method("Add", &Counter::Add);
    // The raw function sits beside the bound one, reached the same way.
    lua_State* L = state_->L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, lua::FindClass<Counter>(L)->methods);
    lua_pushlightuserdata(L, const_cast<lua::ClassInfo*>(lua::FindClass<Counter>(L)));
    lua_pushcclosure(L, RawAdd, 1);
    lua_setfield(L, -2, "RawAdd");
    lua_pop(L, 1);
    counter_ = GameObject::Create("counter")->AddComponent<Counter>();
    lua::Stack<Counter*>::Push(L, counter_);
    lua_setglobal(L, "counter");
  }
  ~LuaWorld() {
    state_.reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  // A function that makes `call` kCallsPerRun times, after `setup`, with `c` the counter.
  lua::Function Compile(const std::string& setup, const std::string& call) {
    std::string code = "local c = counter\n" + setup + "\nreturn function()\n  for i = 1, " +
                       std::to_string(kCallsPerRun) + " do " + call + " end\nend";
    return lua::Function(state_->DoString(code, "=bench").front());
  }
  int value() const { return counter_->value; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<lua::State> state_;
  Counter* counter_ = nullptr;
};

void Run(benchmark::State& state, const char* setup, const char* call) {
  EngineLog::SetConsoleEnabled(false);
  LuaWorld world;
  lua::Function loop = world.Compile(setup, call);
  for (auto _ : state) loop.Call();
  if (world.value() != static_cast<int>(state.iterations()) * kCallsPerRun) state.SkipWithError("calls went missing");
  state.counters["per_call"] =
      benchmark::Counter(kCallsPerRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BoundMethod(benchmark::State& state) { Run(state, "", "c:Add(1)"); }
void BM_RawMethod(benchmark::State& state) { Run(state, "", "c:RawAdd(1)"); }
void BM_BoundCached(benchmark::State& state) { Run(state, "local f = c.Add", "f(c, 1)"); }
void BM_RawCached(benchmark::State& state) { Run(state, "local f = c.RawAdd", "f(c, 1)"); }
BENCHMARK(BM_BoundMethod)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_RawMethod)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_BoundCached)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_RawCached)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);

}  // namespace
}  // namespace kestrin::engine

BENCHMARK_MAIN();
