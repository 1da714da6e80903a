/*
 * Binds C++ classes to Lua and checks how calls, values, errors and lifetimes cross between the
 * two. The fixture opens a Lua state, binds the engine and a test component with every kind of
 * member, and puts one such component in the global "counter". Tests mostly run a Lua snippet and
 * inspect the values it returns, or the message of the error it raises. A count of live guard
 * objects shows whether C++ destructors ran when an error passed through. Later tests cover what
 * happens when one side outlives the other: a destroyed object, a closed state, a collected or
 * finalized userdata.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

#include "engine/assets/data_asset.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "engine/lua/lua_routine.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using lua::Function;
using lua::LuaError;
using lua::Table;
using lua::Value;

// Guards alive at the moment; it must be 0 again after any error, or a C++ frame was left without
// running its destructors.
int g_liveGuards = 0;
// Lua's C implementation raises errors with longjmp, which skips destructors. A guard inside a
// bound function makes such a skip visible as a count that stays above 0.
struct Guard {
  Guard() { ++g_liveGuards; }
  ~Guard() { --g_liveGuards; }
};

// Offers one C++ member for each way of binding used in the fixture: methods, an overloaded pair,
// a property, static state, an enum and a function that throws.
class Counter : public Behaviour {
  KESTRIN_OBJECT(Counter, Behaviour)

 public:
  enum class Mode { Slow = 1, Fast = 2 };
  int value = 0;
  int Add(int amount) { return value += amount; }
  std::string Describe(const std::string& prefix) const { return prefix + std::to_string(value); }
  // Bound under the same Lua name as Describe, so the two become overloads chosen by their
  // arguments.
  std::string Describe2(const std::string& prefix, int times) const {
    std::string out;
    for (int i = 0; i < times; ++i) out += prefix;
    return out;
  }
  int Value() const { return value; }
  void SetValue(int v) { value = v; }
  void Fail() {
    Guard guard;
    throw std::runtime_error("counter failed");
  }
  // Shared by the whole process and not reset by the fixture, so a test must set it before relying
  // on its value.
  static int s_total;
};
int Counter::s_total = 0;

const TypeInfo& Counter::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Counter>("Tests.Counter");
  return type;
}

// A data record that scripts make for themselves.
class Record : public DataAsset {
  KESTRIN_OBJECT(Record, DataAsset)

 public:
  std::string text;
};

const TypeInfo& Record::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Record>("Tests.Record");
  return type;
}

// Gives each test its own Lua state with freshly bound classes and a new counter whose value
// starts at 0.
class LuaBindingTest : public testing::EngineTest {
 protected:
  LuaBindingTest() {
    lua::BindEngine(state);
    lua::Class<Counter>(state, "Tests.Counter")
        .Base<Behaviour>()
        .Method("Add", &Counter::Add)
        .Method("Describe", &Counter::Describe)
        .Method("Describe", &Counter::Describe2)
        .Method("Fail", &Counter::Fail)
        .Property("Value", &Counter::Value, &Counter::SetValue)
        .Property("Doubled", [](Counter& c) { return c.value * 2; })
        .StaticProperty(
            "Total", [] { return Counter::s_total; }, [](int v) { Counter::s_total = v; })
        .StaticMethod("Sum", [](int a, int b) { return a + b; })
        .StaticMethod("ThrowInt", [] { throw 42; })
        .StaticMethod("CallBack",
                      [](Function f) {
                        // Lives across the call into Lua, so an error raised by the callback has
                        // to pass this frame.
                        Guard guard;
                        return f.Call<int>(20);
                      })
        .Enum<Counter::Mode>("Mode", {{"Slow", Counter::Mode::Slow}, {"Fast", Counter::Mode::Fast}})
        .Constant("Version", std::string("1.0"));
    counter = GameObject::Create("c")->AddComponent<Counter>();
    state.Globals().RawSet(std::string("counter"), Value());
    // The push leaves the userdata on top of the stack and lua_setglobal takes it off again, so
    // the stack ends as it began.
    lua::Stack<Counter*>::Push(state.L(), counter);
    lua_setglobal(state.L(), "counter");
  }

  std::vector<Value> Run(const std::string& code) { return state.DoString(code); }
  // Returns the error's message, or "no error" when the code succeeds, so a check for a message
  // fails with readable text instead of passing unnoticed.
  std::string RunError(const std::string& code) {
    try {
      state.DoString(code);
    } catch (const LuaError& e) {
      return e.what();
    }
    return "no error";
  }

  // As a member of the derived fixture, the state is closed before the engine fixture beneath it
  // is torn down.
  lua::State state;
  Counter* counter = nullptr;
};

// The value goes from 0 to 5 by Add and to 6 through the property, so Describe gives "v=6" and
// Doubled gives 12. The component's name is that of its game object, "c".
TEST_F(LuaBindingTest, MethodsPropertiesStaticsEnumsAndConstants) {
  auto results = Run(R"(
    counter:Add(5)
    counter.Value = counter.Value + 1
    Tests.Counter.Total = 3
    return counter:Describe("v="), counter.Doubled, Tests.Counter.Sum(2, 3), Tests.Counter.Total,
           Tests.Counter.Mode.Fast, Tests.Counter.Version, counter.name, counter.gameObject.name
  )");
  ASSERT_EQ(results.size(), 8u);
  EXPECT_EQ(results[0].AsString(), "v=6");
  EXPECT_EQ(results[1].AsInteger(), 12);
  EXPECT_EQ(results[2].AsInteger(), 5);
  EXPECT_EQ(results[3].AsInteger(), 3);
  EXPECT_EQ(results[4].AsInteger(), 2);
  EXPECT_EQ(results[5].AsString(), "1.0");
  EXPECT_EQ(results[6].AsString(), "c");
  EXPECT_EQ(results[7].AsString(), "c");
}

// One string selects the first form, a string and an integer the second. A table fits neither, and
// the error names the function instead of picking a form.
TEST_F(LuaBindingTest, OverloadsAreChosenByArguments) {
  auto results = Run(R"(return counter:Describe("a"), counter:Describe("ab", 2))");
  EXPECT_EQ(results[0].AsString(), "a0");
  EXPECT_EQ(results[1].AsString(), "abab");
  EXPECT_THAT(RunError("counter:Describe({})"), ::testing::HasSubstr("no form of 'Tests.Counter:Describe'"));
}

TEST_F(LuaBindingTest, BadArgumentsRaiseLuaErrorsNamingFunctionAndArgument) {
  EXPECT_THAT(RunError("Tests.Counter.Sum(1, 'x')"),
              ::testing::HasSubstr("bad argument #2 to 'Tests.Counter.Sum' (integer expected, got string)"));
  EXPECT_THAT(RunError("Tests.Counter.Sum(1.5, 2)"), ::testing::HasSubstr("bad argument #1"));
  // With a dot instead of a colon the 3 lands in the place of self, and the message says so
  // instead of blaming an ordinary argument.
  EXPECT_THAT(RunError("counter.Add(3)"), ::testing::HasSubstr("bad self to 'Tests.Counter:Add'"));
  EXPECT_THAT(RunError("counter.Nope = 1"), ::testing::HasSubstr("cannot set 'Nope'"));
}

// The Lua variable still holds its userdata after the object is gone. Using a member raises an
// error, while IsNull and tostring keep working so that scripts can test and print it. The frame
// after Destroy lets the destruction take effect.
TEST_F(LuaBindingTest, DestroyedObjectRaisesLuaErrorNeverCrashes) {
  world().Destroy(counter->gameObject());
  Frame();
  EXPECT_THAT(RunError("counter:Add(1)"), ::testing::HasSubstr("destroyed Tests.Counter"));
  EXPECT_THAT(RunError("return counter.Value"), ::testing::HasSubstr("destroyed"));
  auto results = Run("return Engine.Object.IsNull(counter), tostring(counter)");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(results[1].AsString(), "Tests.Counter (destroyed)");
}

// Fail throws while its guard is alive. The exception must unwind the C++ frame first and become a
// Lua error afterwards, so that pcall sees the message and the count is back at 0.
TEST_F(LuaBindingTest, CppExceptionBecomesLuaErrorAfterCppObjectsAreGone) {
  auto results = Run(R"(
    local ok, message = pcall(function() counter:Fail() end)
    return ok, message
  )");
  EXPECT_EQ(results[0].AsBool(), false);
  EXPECT_THAT(*results[1].AsString(), ::testing::HasSubstr("counter failed"));
  EXPECT_EQ(g_liveGuards, 0);
}

// C++ failures get the bound function's name in front once. The callback's own error passes
// through CallBack unchanged; its level of 0 keeps Lua from adding a source position, so the whole
// message can be compared.
TEST_F(LuaBindingTest, ErrorsNameTheFunctionOnceAndScriptErrorsPassAsTheyAre) {
  struct Case {
    const char* call;
    const char* message;
  };
  const Case cases[] = {
      {"counter:Fail()", "Tests.Counter:Fail: counter failed"},
      {"Tests.Counter.ThrowInt()", "Tests.Counter.ThrowInt: unknown C++ exception"},
      {"Tests.Counter.Sum(1, 'x')", "bad argument #2 to 'Tests.Counter.Sum' (integer expected, got string)"},
      {"counter:Describe({})",
       "no form of 'Tests.Counter:Describe' takes these arguments; its forms are: (self, string) -> string (self, "
       "string, integer) -> string"},
      {"Tests.Counter.CallBack(function() error('inner', 0) end)", "inner"},
  };
  for (const Case& c : cases) {
    // select(2, ...) drops pcall's false and leaves the message as the first result.
    auto results = Run("return select(2, pcall(function() " + std::string(c.call) + " end))");
    EXPECT_EQ(results[0].AsString(), c.message) << c.call;
  }
  EXPECT_EQ(g_liveGuards, 0);
}

// CallBack passes 20, so the failing function reports "inner 20" and the working one returns 21.
// Running both in one snippet also shows that the state is still usable after the error.
TEST_F(LuaBindingTest, LuaErrorInsideCallbackCrossesCppFramesSafely) {
  auto results = Run(R"(
    local ok, message = pcall(Tests.Counter.CallBack, function(x) error("inner " .. x) end)
    return ok, message, Tests.Counter.CallBack(function(x) return x + 1 end)
  )");
  EXPECT_EQ(results[0].AsBool(), false);
  EXPECT_THAT(*results[1].AsString(), ::testing::HasSubstr("inner 20"));
  EXPECT_EQ(results[2].AsInteger(), 21);
  EXPECT_EQ(g_liveGuards, 0);
}

struct Unbound {
  int value = 0;
};

// The class of a type is remembered per state, and only once it is bound.
TEST(LuaClassLookupTest, EachStateAnswersWithItsOwnBindingOfAType) {
  lua::State first, second;
  auto item = std::make_shared<Unbound>();
  // The failed lookup must not be remembered as "not bound", or the pushes after the binding below
  // would fail as well.
  EXPECT_THROW(lua::Stack<std::shared_ptr<Unbound>>::Push(first.L(), item), std::logic_error);
  lua::Class<Unbound>(first, "Tests.First");
  lua::Class<Unbound>(second, "Tests.Second");
  for (auto [state, name] : {std::pair{&first, "Tests.First"}, std::pair{&second, "Tests.Second"}}) {
    lua::Stack<std::shared_ptr<Unbound>>::Push(state->L(), item);
    lua::Box* box = lua::ToBox(state->L(), -1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->cls->luaName, name);
    // The same object again: the same userdata.
    lua::Stack<std::shared_ptr<Unbound>>::Push(state->L(), item);
    // The two copies on the stack are the same userdata, so scripts can compare objects and use
    // them as table keys.
    EXPECT_TRUE(lua_rawequal(state->L(), -1, -2));
    lua_pop(state->L(), 2);
  }
}

// Without a pcall in the script the error arrives in C++ as an exception, carrying the message
// and, separately, the Lua traceback.
TEST_F(LuaBindingTest, ProtectedCallFromCppTurnsErrorIntoExceptionWithTraceback) {
  Function f(Run("return function() local t = nil; return t.x end")[0]);
  try {
    f.Call();
    FAIL() << "expected a LuaError";
  } catch (const LuaError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("attempt to index"));
    EXPECT_THAT(e.traceback(), ::testing::HasSubstr("stack traceback"));
  }
}

// New returns a shared pointer and Lua keeps the record alive through it. The Ref taken in Read
// does not, which is what lets the test watch the record go.
TEST_F(LuaBindingTest, AnObjectMadeForAScriptLivesWhileLuaHoldsIt) {
  Ref<Record> seen;
  lua::Class<Record>(state, "Tests.Record")
      .Base<Object>()
      .Field("text", &Record::text)
      .StaticMethod("New", [] { return std::make_shared<Record>(); })
      .StaticMethod("Read", [&seen](Record* record) -> std::string {
        seen = record;
        return record->text;
      });
  auto results = Run(R"(
    kept = Tests.Record.New()
    kept.text = "kept"
    local dropped = Tests.Record.New()
    collectgarbage()
    return Tests.Record.Read(kept), kept == kept, kept ~= dropped
  )");
  EXPECT_EQ(results[0].AsString(), "kept");
  EXPECT_EQ(results[1].AsBool(), true);
  EXPECT_EQ(results[2].AsBool(), true);
  state.CollectGarbage();
  // The global "kept" still refers to the record, so a collection must leave it alone.
  EXPECT_FALSE(seen.IsNull());
  Run("kept = nil");
  results.clear();
  state.CollectGarbage();
  EXPECT_TRUE(seen.IsNull());
}

// Two handles to one function, table or object are equal, while another function is not. The
// integer 1 and the float 1.0 are equal in Lua, so they must hash alike too, or a hash set would
// hold both.
TEST_F(LuaBindingTest, HandlesOfSameValueCompareEqualAndHashAlike) {
  auto results = Run(R"(
    local f = function() end
    local t = {}
    return f, f, t, t, function() end, "s", "s", 1, 1.0, counter, counter
  )");
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0].Hash(), results[1].Hash());
  EXPECT_EQ(results[2], results[3]);
  EXPECT_NE(results[0], results[4]);
  EXPECT_EQ(results[5], results[6]);
  EXPECT_EQ(results[7], results[8]);
  EXPECT_EQ(results[7].Hash(), results[8].Hash());
  EXPECT_EQ(results[9], results[10]);  // one userdata per object
  // Two handles to the function and one to the table make two distinct values.
  std::unordered_set<Value> set{results[0], results[1], results[2]};
  EXPECT_EQ(set.size(), 2u);
}

// The handle still knows it was a table, but its value went with the closed state. Pushing it
// gives nil, and destroying it later must not touch that state.
TEST_F(LuaBindingTest, HandleOutlivingStateIsInert) {
  Value kept;
  {
    lua::State other;
    kept = other.DoString("return {}")[0];
  }
  EXPECT_TRUE(kept.IsTable());
  lua_State* L = state.L();
  kept.Push(L);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
}

// RawGet sees only what is stored, so "b" is nil, while Get runs __index and returns "b!". An
// error in a metamethod comes out of Get as an exception.
TEST_F(LuaBindingTest, TableAccessWithAndWithoutMetamethods) {
  Table t(Run("return setmetatable({a = 1}, {__index = function(_, k) return k .. '!' end})")[0]);
  EXPECT_EQ(t.RawGet<int>(std::string("a")), 1);
  EXPECT_TRUE(t.RawGet(std::string("b")).IsNil());
  EXPECT_EQ(t.Get<std::string>(std::string("b")), "b!");
  t.Set(std::string("c"), 3);
  EXPECT_EQ(t.RawGet<int>(std::string("c")), 3);
  Table raising(Run("return setmetatable({}, {__index = function() error('no way') end})")[0]);
  EXPECT_THROW(raising.Get(std::string("x")), LuaError);
}

TEST_F(LuaBindingTest, SearchersReplaceLuaOwnFileAndNativeLoaders) {
  // Standard Lua also looks for modules in the current folder, so shop.lua would be found there if
  // its own file loader were still in place.
  testing::TempFolder cwd;
  cwd.Write("shop.lua", "return 'from disk'");
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  state.SetSearchers({[](const std::string& module) -> std::optional<lua::State::Chunk> {
    if (module == "util") return lua::State::Chunk{"return 'from bundle'", "util"};
    // This module is found but does not compile, which must be reported as an error in loading and
    // not as a missing module.
    if (module == "broken") return lua::State::Chunk{"return (", "broken"};
    return std::nullopt;
  }});
  auto results = Run("return require('util'), #package.searchers");
  EXPECT_EQ(results[0].AsString(), "from bundle");
  // Standard Lua has four searchers; two are left here, one of them the searcher just given.
  EXPECT_EQ(results[1].AsInteger(), 2);
  EXPECT_THAT(RunError("require('shop')"), ::testing::HasSubstr("module 'shop' not found"));
  EXPECT_THAT(RunError("require('broken')"), ::testing::HasSubstr("error loading module 'broken'"));
  // The current folder belongs to the whole process, so it must be put back. Checks above this
  // line use EXPECT, since a failing ASSERT would return before reaching it.
  std::filesystem::current_path(previous);
}

TEST_F(LuaBindingTest, EngineSurfaceReachesObjectsAndTime) {
  Frame(3);
  auto results = Run(R"(
    local go = Engine.GameObject.New("made in lua")
    go:SetActive(false)
    return Engine.Time.frameCount, go.activeSelf, Engine.GameObject.Find("c") == counter.gameObject
  )");
  EXPECT_EQ(results[0].AsInteger(), 3);
  EXPECT_EQ(results[1].AsBool(), false);
  EXPECT_EQ(results[2].AsBool(), true);
}

// The signature in Lua's terms is derived from the C++ lambda that takes two ints and returns one.
// As a static method it lists no self.
TEST_F(LuaBindingTest, DocsListEveryBoundMember) {
  const auto& docs = state.Docs();
  auto it = std::find_if(docs.begin(), docs.end(), [](const lua::ClassDoc& d) { return d.luaName == "Tests.Counter"; });
  ASSERT_NE(it, docs.end());
  EXPECT_EQ(it->base, "Engine.Behaviour");
  bool found = false;
  for (const auto& m : it->members)
    if (m.name == "Sum") {
      found = true;
      EXPECT_EQ(m.signature, "(integer, integer) -> integer");
    }
  EXPECT_TRUE(found);
}

// Only nil and destroyed objects count as null; numbers, strings, plain tables and functions do
// not, and asking about them raises no error.
TEST_F(LuaBindingTest, IsNullIsFalseForValuesThatAreNoObjects) {
  auto results = Run(R"(
    local IsNull = Engine.Object.IsNull
    return IsNull(5), IsNull("x"), IsNull(true), IsNull({}), IsNull(print), IsNull(counter), IsNull(nil)
  )");
  ASSERT_EQ(results.size(), 7u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(results[i].AsBool(), false) << i;
  EXPECT_EQ(results[6].AsBool(), true);
}

// The first table would raise from __index and the second would supply x, y and z through it. Both
// fail with the same missing 'x', which shows that neither __index was consulted.
TEST_F(LuaBindingTest, VectorArgumentIsReadRawSoAScriptsIndexCannotUnwindTheCall) {
  auto results = Run(R"(
    local raising = setmetatable({}, {__index = function() error("index raised") end})
    local ok, message = pcall(function() counter.transform.localPosition = raising end)
    local inherited = setmetatable({}, {__index = {x = 1, y = 2, z = 3}})
    local ok2, message2 = pcall(function() counter.transform.localPosition = inherited end)
    return ok, message, ok2, message2
  )");
  EXPECT_EQ(results[0].AsBool(), false);
  EXPECT_THAT(*results[1].AsString(), ::testing::HasSubstr("Vector3 needs a number 'x'"));
  EXPECT_EQ(results[2].AsBool(), false);
  EXPECT_THAT(*results[3].AsString(), ::testing::HasSubstr("Vector3 needs a number 'x'"));
  EXPECT_EQ(state.core()->current, nullptr);  // the bound call ended through its own frame
}

TEST_F(LuaBindingTest, NumberBeyondFloatRangeIsRefused) {
  lua_State* L = state.L();
  lua_pushnumber(L, 1e300);
  lua_pushnumber(L, HUGE_VAL);
  // 1e300 is finite but above the float limit of about 3.4e38, so it is refused instead of turning
  // into infinity. As a double it is fine, and a real infinity passes as a float.
  EXPECT_THROW(lua::Stack<float>::Get(L, -2), lua::TypeMismatch);
  EXPECT_EQ(lua::Stack<double>::Get(L, -2), 1e300);
  EXPECT_EQ(lua::Stack<float>::Get(L, -1), HUGE_VALF);
  lua_pop(L, 2);
  EXPECT_THAT(RunError("counter.transform.localPosition = {x = 1, y = -1e300, z = 0}"),
              ::testing::HasSubstr("number out of range"));
}

// getmetatable yields false, so a script cannot reach __gc that way. The debug library still can,
// and after such a call the emptied userdata must raise an error instead of being read.
TEST_F(LuaBindingTest, ObjectsHideTheirMetatableAndAFinalizedUserdataIsRefusedNotRead) {
  auto results = Run(R"(
    local go = Engine.GameObject.New("finalized by hand")
    local hidden = getmetatable(go)
    debug.getmetatable(go).__gc(go)
    local ok = pcall(function() return go.name end)
    return hidden, ok, Engine.GameObject.Find("finalized by hand").name
  )");
  EXPECT_EQ(results[0].AsBool(), false);
  EXPECT_EQ(results[1].AsBool(), false);
  EXPECT_EQ(results[2].AsString(), "finalized by hand");  // the object itself lives on, under a fresh userdata
}

// Lua runs finalizers in the reverse order of marking, so the object's userdata is finalized
// before the keeper's finalizer stores it in a global. The script then holds a userdata that
// exists but has already let go of its object.
TEST_F(LuaBindingTest, UserdataResurrectedByAnotherFinalizerIsRefusedNotRead) {
  auto results = Run(R"(
    local keeper = setmetatable({}, {__gc = function(t) resurrected = t.object end})
    keeper.object = Engine.GameObject.New("resurrected")  -- marked later, so finalized first
    keeper = nil
    collectgarbage()
    collectgarbage()
    return resurrected ~= nil, pcall(function() return resurrected.name end)
  )");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(results[1].AsBool(), false);
}

// The counter's class is unknown in this state, so pushing it throws partway through a call. In
// Call(1, counter) an earlier argument comes first, and anything already pushed must be taken off
// again, or each failure would leave the stack higher.
TEST_F(LuaBindingTest, ArgumentThatFailsToPushLeavesTheStackAsItWas) {
  lua::State bare;  // nothing bound: an engine object cannot be pushed there
  lua_State* L = bare.L();
  Function f(bare.DoString("return function() end")[0]);
  Table t(bare.DoString("return {}")[0]);
  int top = lua_gettop(L);
  EXPECT_THROW(f.Call(1, counter), std::logic_error);
  EXPECT_THROW(f.Call<int>(counter), std::logic_error);
  EXPECT_THROW(f.CallMulti(1, counter), std::logic_error);
  EXPECT_THROW(t.Set(std::string("k"), counter), std::logic_error);
  EXPECT_THROW(t.RawSet(std::string("k"), counter), std::logic_error);
  EXPECT_THROW(t.Get(counter), std::logic_error);
  EXPECT_THROW(t.RawGet(counter), std::logic_error);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaBindingTest, SearchersAreSetEvenWhenAScriptReplacedThePackageGlobal) {
  // Any lookup in this replaced global raises, so SetSearchers would fail here if it went through
  // the name "package".
  Run("package = setmetatable({}, {__index = function() error('poisoned') end})");
  state.SetSearchers({[](const std::string& module) -> std::optional<lua::State::Chunk> {
    if (module == "util") return lua::State::Chunk{"return 'from bundle'", "util"};
    return std::nullopt;
  }});
  EXPECT_EQ(Run("return require('util')")[0].AsString(), "from bundle");
}

// The routine waits at its first yield when the state closes. Resuming it would use a thread that
// no longer exists, so the next frame has to end it, and the handle reports it as done.
TEST_F(LuaBindingTest, LuaRoutineWhoseStateClosedEndsWithoutResuming) {
  auto other = std::make_unique<lua::State>();
  Function body(other->DoString("return function() while true do coroutine.yield() end end")[0]);
  RoutineHandle handle = counter->StartRoutine(lua::RunAsRoutine(body));
  ASSERT_FALSE(handle.IsDone());
  // Drops the test's own handle first, so that what is left is the one held by the routine.
  body = Function();
  other.reset();
  Frame();  // the routine's thread went with its state
  EXPECT_TRUE(handle.IsDone());
}

}  // namespace
}  // namespace kestrin::engine
