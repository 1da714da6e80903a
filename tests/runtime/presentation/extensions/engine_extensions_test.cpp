/*
 * Exercises the helper functions on engine objects against a live world: null removal, Lua
 * behaviour lookup, turning on the ground plane, hierarchy paths, layers and touch targets, and
 * finally the frame-rate counter. Objects are created in the fixture's world and passed straight
 * to the static helpers, and results are read back from the objects. Null removal is also run
 * through the Lua bindings in a separate Lua state, to show that both sides agree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/lua/lua.h"
#include "runtime/lua/lua_behaviour.h"
#include "runtime/presentation/debug/fps.h"
#include "runtime/presentation/extensions/engine_object_extensions.h"
#include "runtime/presentation/extensions/kestrin_engine_extensions.h"
#include "runtime/presentation/touch/touch_target.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::GameObject;

class EngineExtensionsTest : public testing::RuntimeTest {
 protected:
  // The object is made inactive before the component is added, so the behaviour has its script
  // name before it can become active. Callers must activate the object themselves.
  LuaBehaviour* Behaviour(GameObject* object, const char* script) {
    object->SetActive(false);
    auto* behaviour = object->AddComponent<LuaBehaviour>();
    behaviour->SetLuaScriptName(script);
    return behaviour;
  }
};

TEST_F(EngineExtensionsTest, RemoveAllNullCompactsStablyAndCountsWhatWent) {
  GameObject* a = world().CreateObject("a");
  GameObject* b = world().CreateObject("b");
  GameObject* c = world().CreateObject("c");
  GameObject* gone = world().CreateObject("gone");
  // The list holds one plain null and one object destroyed below. Both count as null, so 2 go and
  // a, b, c keep their order.
  std::vector<engine::Ref<GameObject>> list{a, nullptr, b, gone, c};
  world().DestroyImmediate(gone);
  EXPECT_EQ(EngineObjectExtensions::RemoveAllNull(list), 2);
  EXPECT_EQ(list, (std::vector<engine::Ref<GameObject>>{a, b, c}));
  EXPECT_EQ(EngineObjectExtensions::RemoveAllNull(list), 0);
  EXPECT_EQ(list.size(), 3u);

  engine::lua::State lua;
  BindRuntime(lua);
  lua.Globals().Set(std::string("a"), a);
  // The Lua table has holes at 2 and 4. Removal closes them in place, so 2 are removed and the
  // length operator then gives 3.
  auto results = lua.DoString(R"(
    local list = {a, nil, a, nil, a}
    local removed = Kestrin.Runtime.EngineObjectExtensions.RemoveAllNull(list)
    return removed, #list, Kestrin.Runtime.EngineObjectExtensions.IsNull(nil),
           Kestrin.Runtime.EngineObjectExtensions.IsNull(a)
  )");
  EXPECT_EQ(results[0].AsInteger(), 2);
  EXPECT_EQ(results[1].AsInteger(), 3);
  EXPECT_EQ(results[2].AsBool(), true);
  EXPECT_EQ(results[3].AsBool(), false);
}

TEST_F(EngineExtensionsTest, LuaComponentLookupsExamineOnlyTheFirstBehaviour) {
  GameObject* parent = world().CreateObject("parent");
  GameObject* child = world().CreateObject("child", parent);
  Behaviour(child, "Other");
  Behaviour(child, "Wanted");
  LuaBehaviour* above = Behaviour(parent, "Wanted");
  EXPECT_EQ(KestrinEngineExtensions::GetLuaComponent(child, "Wanted"), nullptr);
  // The parent does carry "Wanted", but the search ends at the child's own first behaviour,
  // "Other".
  EXPECT_EQ(KestrinEngineExtensions::GetLuaComponentInParent(child, "Wanted"), nullptr);
  EXPECT_EQ(KestrinEngineExtensions::GetLuaComponent(parent, "Wanted"), above);
  EXPECT_EQ(KestrinEngineExtensions::GetLuaComponentInChildren(parent, "Wanted"), nullptr);  // inactive
  parent->SetActive(true);
  child->SetActive(true);
  EXPECT_EQ(KestrinEngineExtensions::GetLuaComponentInChildren(parent, "Wanted"), above);
  // The plural lookup checks each behaviour: the parent's and the child's second one both match,
  // which makes 2.
  EXPECT_EQ(KestrinEngineExtensions::GetLuaComponentsInChildren(parent, "Wanted").size(), 2u);
}

TEST_F(EngineExtensionsTest, LookAt2DTurnsOnTheGroundAndLeavesItsOwnPoint) {
  GameObject* object = world().CreateObject("looker");
  object->transform()->SetPosition({1, 5, 2});
  // The pair is x and z, so this is the object's own ground point. There is no direction to face,
  // and the rotation must stay the identity.
  KestrinEngineExtensions::LookAt2D(object->transform(), {1, 2});
  EXPECT_EQ(object->transform()->rotation(), engine::Quat{});
  // From x 1, z 2 to x 2, z 2 the direction is +x; the height of 5 plays no part.
  KestrinEngineExtensions::LookAt2D(object->transform(), {2, 2});
  engine::Vec3 forward = object->transform()->rotation().Rotate({0, 0, 1});
  EXPECT_NEAR(forward.x, 1, 1e-5);
  EXPECT_NEAR(forward.z, 0, 1e-5);
}

TEST_F(EngineExtensionsTest, PathsTouchTargetsAndLayersReachTheWholeTree) {
  GameObject* a = world().CreateObject("A");
  GameObject* b = world().CreateObject("B", a);
  b->SetActive(false);
  EXPECT_EQ(EngineObjectExtensions::GetPathInHierarchy(b), "/A/B");
  EXPECT_EQ(EngineObjectExtensions::GetPathInHierarchy(nullptr), "");
  KestrinEngineExtensions::SetLayerRecursively(a, 9);
  EXPECT_EQ(b->layer(), 9);
  TouchTarget* target = EngineObjectExtensions::GetOrAddTouchTarget(a, 3, "s", 4, true, engine::lua::Value::Integer(5));
  // The second call reuses the component and overwrites its values; the empty Lua value leaves Ext
  // blank.
  EXPECT_EQ(EngineObjectExtensions::GetOrAddTouchTarget(a, 6, "t", 7, false, {}), target);
  EXPECT_EQ(target->TargetType, 6);
  EXPECT_EQ(target->ToString(), "TouchTarget name:A, Type:6 Sid:t Tid:7 Ext:");
  EXPECT_EQ(EngineObjectExtensions::rectTransform(a->transform()), nullptr);
}

TEST_F(EngineExtensionsTest, FpsWithoutTextStillMeasuresEveryInterval) {
  auto* fps = world().CreateObject("fps")->AddComponent<FPS>();
  Frame();
  // 31 steps of 1/60 s cover about 0.52 s.
  for (int i = 0; i < 31; ++i) engine().Step(1.0 / 60);
  EXPECT_NEAR(fps->fps, 60, 2);
}

}  // namespace
}  // namespace kestrin::runtime
