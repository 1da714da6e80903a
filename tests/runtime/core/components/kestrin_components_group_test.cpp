#include "runtime/core/components/kestrin_components_group.h"

#include <gtest/gtest.h>

#include "runtime/core/events/event_component.h"
#include "runtime/lua/lua_component.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::runtime {
namespace {

class KestrinComponentsGroupTest : public testing::EngineTest {
 protected:
  KestrinComponentsGroupTest() { KestrinComponentsGroup::Clear(); }
};

TEST_F(KestrinComponentsGroupTest, OnePerTypeAndDestroyedOnesAreDropped) {
  auto* object = engine::GameObject::Create("Root");
  auto* events = object->AddComponent<EventComponent>();
  auto* lua = object->AddComponent<LuaComponent>();
  engine::GameObject::Create("Other")->AddComponent<EventComponent>();
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error,
                             "Kestrin组件类型'Kestrin.Runtime.EventComponent'已经存在，不可重复注册。"));
  EXPECT_EQ(KestrinComponentsGroup::Count(), 2u);
  EXPECT_EQ(KestrinComponentsGroup::GetComponent<EventComponent>(), events);
  EXPECT_EQ(KestrinComponentsGroup::GetComponent("LuaComponent"), lua);
  EXPECT_EQ(KestrinComponentsGroup::GetComponent("Kestrin.Runtime.LuaComponent"), lua);

  world().Destroy(events);
  Frame();
  EXPECT_EQ(KestrinComponentsGroup::Count(), 1u);
  EXPECT_EQ(KestrinComponentsGroup::Find<EventComponent>(), nullptr);
  EXPECT_EQ(KestrinComponentsGroup::GetComponent("EventComponent"), nullptr);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "EventComponent 无效。"));
}

TEST_F(KestrinComponentsGroupTest, ScriptsRegisterComponentsByTheSameRules) {
  auto* events = engine::GameObject::Create("Root")->AddComponent<EventComponent>();
  engine::lua::State lua;
  BindRuntime(lua);
  engine::lua::Stack<EventComponent*>::Push(lua.L(), events);
  lua_setglobal(lua.L(), "events");
  auto results = lua.DoString(R"(
    local Group = Kestrin.Runtime.KestrinComponentsGroup
    Group.Clear()
    Group.RegisterComponent(events)
    Group.RegisterComponent(events)
    Group.RegisterComponent(nil)
    return Group.GetComponent("EventComponent") == events
  )");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(KestrinComponentsGroup::Count(), 1u);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "已经存在，不可重复注册。"));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "Kestrin组件无效。"));
}

}  // namespace
}  // namespace kestrin::runtime
