/*
 * Runs Lua scripts against a live event component and compares what the scripts see with the
 * expected text. The fixture creates the component, binds the runtime into a Lua state and
 * publishes the component as the global `events`. Scripts and probe expressions of one test share
 * that state, so a table or function defined by one call is there for the next. An event given to
 * Fire waits in a queue until a frame runs, while FireNow calls the handlers before it returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/events/event_component.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::lua::LuaError;
using engine::lua::Value;

class EventComponentLuaTest : public testing::EngineTest {
 protected:
  EventComponentLuaTest() {
    KestrinComponentsGroup::Clear();
    events = engine::GameObject::Create("Events")->AddComponent<EventComponent>();
    BindRuntime(lua);
    engine::lua::Stack<EventComponent*>::Push(lua.L(), events);
    lua_setglobal(lua.L(), "events");
    // Reads the Kestrin table, so it has to follow BindRuntime.
    Run("R = Kestrin.Runtime; Cmd = R.EventCmd; seen = {}");
  }

  std::vector<Value> Run(const std::string& code) { return lua.DoString(code); }
  // Numbers, booleans and nil are compared as display text, for example "1", "true" or "nil". The
  // expression must yield at least one value, since the first result is taken unchecked.
  std::string Text(const std::string& expression) { return Run("return " + expression)[0].ToDisplayString(); }

  engine::lua::State lua;
  EventComponent* events = nullptr;
};

TEST_F(EventComponentLuaTest, EnumTableHoldsTheCommands) {
  EXPECT_EQ(Text("Cmd.None .. Cmd.HotfixAllOver .. Cmd.HotfixError .. Cmd.GDPROver"), "0124");
}

TEST_F(EventComponentLuaTest, SubscribeAndUnsubscribeWithTheSameFunctionAndUserData) {
  Run(R"(
    owner = {}
    function onDone(sender, userData, e)
      seen[#seen + 1] = table.concat({tostring(sender), tostring(userData == owner), e.Cmd, e.Objects.name}, " ")
    end
    events:Subscribe(Cmd.HotfixAllOver, owner, onDone)
    events:Fire("bundles", Cmd.HotfixAllOver, { name = "ui" })
  )");
  // Fire has only queued the event: the count is 1 and `seen` is still empty until Frame
  // dispatches it.
  EXPECT_EQ(Text("events.EventsForFireCount"), "1");
  EXPECT_EQ(Text("#seen"), "0");
  Frame();
  EXPECT_EQ(Text("seen[1]"), "bundles true 1 ui");

  EXPECT_EQ(Text("events:Check(Cmd.HotfixAllOver, owner, onDone)"), "true");
  // A new empty table is another key than `owner`, although both are empty, because tables compare
  // by identity.
  EXPECT_EQ(Text("events:Check(Cmd.HotfixAllOver, {}, onDone)"), "false");
  EXPECT_EQ(Text("events:Check(Cmd.HotfixAllOver, owner, function() end)"), "false");
  Run("events:Unsubscribe(Cmd.HotfixAllOver, owner, function() end)");  // another function: nothing
  EXPECT_EQ(Text("events.SubscribedEventTypeCount"), "1");
  Run("events:Unsubscribe(Cmd.HotfixAllOver, owner, onDone)");
  EXPECT_EQ(Text("events.SubscribedEventTypeCount"), "0");
  EXPECT_EQ(Text("events:SubscribedEventCount(Cmd.HotfixAllOver)"), "0");
}

TEST_F(EventComponentLuaTest, DuplicateSubscribeAndNilHandlerRaiseTheirMessages) {
  Run("function h() end; events:Subscribe(Cmd.GDPROver, nil, h)");
  // pcall returns a status and then the error, so select(2, ...) keeps the message alone. The
  // method is called as a plain function here, which is why `events` is passed as its first
  // argument.
  EXPECT_EQ(Text("select(2, pcall(events.Subscribe, events, Cmd.GDPROver, nil, h))"),
            "Kestrin.Runtime.EventComponent:Subscribe: 不允许事件 'GDPROver' 有重复处理函数。");
  EXPECT_EQ(Text("select(2, pcall(events.Subscribe, events, Cmd.GDPROver, 1, nil))"),
            "Kestrin.Runtime.EventComponent:Subscribe: 事件处理函数无效。");
  EXPECT_EQ(Text("select(2, pcall(events.FireNow, events, nil, nil))"),
            "Kestrin.Runtime.EventComponent:FireNow: 事件参数无效。");
  EXPECT_EQ(Text("select(2, pcall(events.Fire, events, nil, Cmd.GDPROver, { [1] = 'x' }))"),
            "Kestrin.Runtime.EventComponent:Fire: event objects are named by strings, got a number");
}

TEST_F(EventComponentLuaTest, FireNowDispatchesAnEventMadeInLuaAndHandlerErrorsReachTheCaller) {
  // `e` is left global because the checks further down read it again. The rawequal assertion shows
  // that the handler gets the very object passed to FireNow; if it failed, the error would come
  // out of Run.
  Run(R"(
    e = R.EventParams.New(Cmd.HotfixError)
    e.JsonData = '{"code": "404", "retry": true}'
    events:Subscribe(Cmd.HotfixError, "ui", function(sender, userData, arg)
      seen[#seen + 1] = userData .. " " .. arg:GetInt("code") .. " " .. tostring(arg:GetBool("retry"))
      assert(rawequal(arg, e))
    end)
    events:FireNow(nil, e)
  )");
  EXPECT_EQ(Text("seen[1]"), "ui 404 true");
  EXPECT_EQ(Text("e.Objects"), "nil");

  Run("events:Subscribe(Cmd.HotfixError, 'other', function() error('handler broke') end)");
  EXPECT_THAT(Text("select(2, pcall(events.FireNow, events, nil, e))"), ::testing::HasSubstr("handler broke"));
  EXPECT_THROW(Run("e.JsonData = '{not json'"), LuaError);
  // Well-formed JSON, refused for its depth alone. Neither failed assignment touches the data set
  // earlier, so `code` still reads 404 below.
  EXPECT_THROW(Run("e.JsonData = '{\"m\":' .. string.rep('[', 300000) .. string.rep(']', 300000) .. '}'"), LuaError);
  EXPECT_EQ(Text("e:GetInt('code')"), "404");
  // The text is written anew from the parsed data, so the spaces after the colons and commas are
  // gone.
  EXPECT_EQ(Text("e.JsonData"), R"({"code":"404","retry":true})");
}

}  // namespace
}  // namespace kestrin::runtime
