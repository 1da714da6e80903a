// Errors of the bound functions, as scripts see them: each names the function.

#include "runtime/root/runtime_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/lua/lua.h"
#include "runtime/core/events/event_component.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

class BoundErrorsTest : public testing::RuntimeTest {
 protected:
  BoundErrorsTest() {
    BindRuntime(lua);
    auto* events = engine::GameObject::Create("Events")->AddComponent<EventComponent>();
    engine::lua::Stack<EventComponent*>::Push(lua.L(), events);
    lua_setglobal(lua.L(), "events");
  }
  // The message of the error that `call` raises under pcall.
  std::string ErrorOf(const std::string& call) {
    return *lua.DoString("return select(2, pcall(function() " + call + " end))")[0].AsString();
  }
  engine::lua::State lua;
};

// A message that names the function already is left as it is; so is a script's own error
// raised inside a callback.
TEST_F(BoundErrorsTest, EveryErrorNamesTheFunctionOnce) {
  struct Case {
    const char* call;
    const char* message;
  };
  const Case cases[] = {
      {"Kestrin.Runtime.RoutineHelper.Wait({})",
       "Kestrin.Runtime.RoutineHelper.Wait: a routine cannot wait for a table"},
      {"events:Fire(nil, 99, {[1]=2})",
       "Kestrin.Runtime.EventComponent:Fire: event objects are named by strings, got a number"},
      {"Kestrin.Runtime.Converter.GetInt32('ab')",
       "Kestrin.Runtime.Converter.GetInt32: the array is too short for the value at startIndex"},
      {"Kestrin.Runtime.Converter.GetInt32({})",
       "bad argument #1 to 'Kestrin.Runtime.Converter.GetInt32' (string expected, got table)"},
      {"events.Fire(nil, 1)",
       "bad self to 'Kestrin.Runtime.EventComponent:Fire' (Kestrin.Runtime.EventComponent expected, got nil; call it "
       "with ':')"},
      {"events:Subscribe(1, nil, function() error('handler broke', 0) end) "
       "events:FireNow(nil, Kestrin.Runtime.EventParams.New(1))",
       "handler broke"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.message) << c.call;
}

}  // namespace
}  // namespace kestrin::runtime
