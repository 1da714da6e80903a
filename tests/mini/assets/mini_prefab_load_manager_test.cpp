// Mini template instancing: wake order, embedded lists, counts per template and their release.
#include "mini_runtime/assets/mini_prefab_load_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "mini_runtime/assets/mini_prefab_instance_go_behaviour.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using engine::AssetKind;
using ::testing::ElementsAre;
namespace lua = engine::lua;
using Callback = MiniPrefabLoadManager::MiniPrefabLoadOverCallback;

constexpr const char* kFolder = "Assets/GameGroups/Game/Prefabs";
constexpr const char* kBridges = R"(
calls = {}
__MINI_CREATE_LUA_CLASS_FROM_CS = function(instance, name)
  instance.Awake = function()
    local p = instance.cs.LuaParams
    calls[#calls + 1] = name .. (p and (":" .. p.tag) or "")
  end
  return {name = name}
end
)";
std::string Lua(const std::string& script) {
  return R"({"type": "Kestrin.MiniRuntime.MiniLuaBehaviour", "fields": {"m_LuaScriptNamesNone": [")" + script +
         R"("]}})";
}

class MiniPrefabTest : public testing::MiniTest {
 protected:
  void Enter() {
    bundles.Add(kFolder, {{"Panel", AssetKind::Template,
                           R"({"template": {"name": "Panel", "components": [)" + Lua("root") +
                               R"(], "children": [{"name": "Child", "components": [)" + Lua("child") +
                               R"(], "children": [{"name": "Grand", "components": [)" + Lua("grand") + "]}]}]}}"},
                          {"Hidden", AssetKind::Template, R"({"template": {"name": "Hidden", "active": false}})"},
                          {"Item", AssetKind::Template,
                           R"({"template": {"name": "Item", "components": [)" + Lua("item") + "]}}"}});
    env = &EnterMiniGame(kBridges);
    prefabs = asset->PrefabLoadManager();
    holder = world().CreateObject("Holder");
  }
  std::vector<std::string> Calls() { return TakeLuaStrings(*env, "calls"); }
  lua::Table Params(const std::string& tag) {
    lua::Table t = env->NewTable();
    t.RawSet(std::string("tag"), tag);
    return t;
  }
  int Count(const std::string& name) {
    const auto* record =
        prefabs->LoadedList().Find(asset->AssetLoadManager()->GetAssetPath("GameObject", kFolder, name));
    return record ? (*record)->RefCount : -1;
  }
  // The asset cache's references on the template; -1 when it is not cached.
  int CacheRefs(const std::string& name) {
    auto* cache = asset->AssetLoadManager();
    std::string key = cache->GetAssetPath("GameObject", kFolder, name);
    if (const auto* r = cache->LoadedList().Find(key)) return (*r)->RefCount;
    return -1;
  }
  bool WaitingToUnload(const std::string& name) {
    auto* cache = asset->AssetLoadManager();
    return cache->UnloadList().Contains(cache->GetAssetPath("GameObject", kFolder, name));
  }
  Callback Noting(std::vector<engine::GameObject*>& got, std::function<void()> then = {}) {
    return Callback([&got, then](const MiniPrefabLoadManager::Record&, engine::GameObject* instance) {
      got.push_back(instance);
      if (then) then();
    });
  }

  lua::State* env = nullptr;
  MiniPrefabLoadManager* prefabs = nullptr;
  engine::GameObject* holder = nullptr;
};

TEST_F(MiniPrefabTest, BehavioursWakeDeepestFirstAndTheRootDrivesTheRest) {
  Enter();
  engine::GameObject* panel = asset->LoadPrefabSync(kFolder, "Panel", holder->transform(), Params("p"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name(), "Panel");
  EXPECT_EQ(panel->parent(), holder);
  EXPECT_THAT(Calls(), ElementsAre("grand", "child", "root:p"));
  auto* root = panel->GetComponent<MiniLuaBehaviour>();
  auto* child = panel->FindChild("Child")->GetComponent<MiniLuaBehaviour>();
  auto* grand = panel->FindChild("Child/Grand")->GetComponent<MiniLuaBehaviour>();
  EXPECT_THAT(root->luaBehavioursEmbedded_, ElementsAre(child, grand));
  EXPECT_EQ(panel->GetComponent<MiniPrefabInstanceGOBehaviour>()->LuaBehaviour.Get(), root);

  // A nested instance joins the nearest enclosing instance's list, shallowest first.
  engine::GameObject* item = asset->LoadPrefabSync(kFolder, "Item", panel->FindChild("Child/Grand")->transform(), {});
  auto* itemLua = item->GetComponent<MiniLuaBehaviour>();
  EXPECT_THAT(root->luaBehavioursEmbedded_, ElementsAre(child, grand, itemLua));
  prefabs->Destroy(item, false);
  EXPECT_THAT(root->luaBehavioursEmbedded_, ElementsAre(child, grand));
}

TEST_F(MiniPrefabTest, AnInactiveParentOrTemplateStillGetsAWokenInstance) {
  Enter();
  holder->SetActive(false);
  engine::GameObject* item = asset->LoadPrefabSync(kFolder, "Item", holder->transform(), Params("i"));
  EXPECT_EQ(item->parent(), holder);
  EXPECT_THAT(Calls(), ElementsAre("item:i"));
  engine::GameObject* active = world().CreateObject("Active");
  engine::GameObject* hidden = asset->LoadPrefabSync(kFolder, "Hidden", active->transform(), {});
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_NE(hidden->GetComponent<MiniPrefabInstanceGOBehaviour>(), nullptr);
}

TEST_F(MiniPrefabTest, CountsFollowRequestsAndInstances) {
  Enter();
  // A template that cannot be had: none, no record; the name still loads later once it exists.
  EXPECT_EQ(prefabs->LoadSync(kFolder, "Missing", holder->transform()), nullptr);
  EXPECT_EQ(Count("Missing"), -1);

  // Two early requests: one load, two instances in request order.
  std::vector<engine::GameObject*> got;
  prefabs->LoadAsync(kFolder, "Item", holder->transform(), Params("a"), Noting(got));
  prefabs->LoadAsync(kFolder, "Item", holder->transform(), Params("b"), Noting(got));
  EXPECT_EQ(Count("Item"), 2);
  EXPECT_TRUE(got.empty());
  ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));
  EXPECT_THAT(Calls(), ElementsAre("item:a", "item:b"));
  EXPECT_EQ(Count("Item"), 2);
  EXPECT_EQ(CacheRefs("Item"), 1);

  // A request for a loaded template is served at the next step, never in the call.
  prefabs->LoadAsync(kFolder, "Item", holder->transform(), {}, Noting(got));
  EXPECT_EQ(got.size(), 2u);
  Frame();
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(Count("Item"), 3);

  // Destroyed by any road; the last one gives the template back after the delay.
  prefabs->Destroy(got[0], false);
  world().DestroyImmediate(got[1]);
  EXPECT_EQ(Count("Item"), 1);
  EXPECT_EQ(CacheRefs("Item"), 1);
  prefabs->Destroy(got[2], false);
  EXPECT_EQ(Count("Item"), -1);
  EXPECT_TRUE(WaitingToUnload("Item"));

  // With rightNow the template goes at once.
  engine::GameObject* again = prefabs->LoadSync(kFolder, "Item", holder->transform());
  EXPECT_EQ(Count("Item"), 1);
  Frame();  // the cache takes the template off its unload list
  again->GetComponent<MiniPrefabInstanceGOBehaviour>()->RightNowDestroyOnAsset = true;
  world().DestroyImmediate(again);
  Frame();  // the cache's step unloads it, without waiting out the delay
  EXPECT_EQ(CacheRefs("Item"), -1);
  EXPECT_FALSE(WaitingToUnload("Item"));

  // An asynchronous request for a template that does not exist is answered with none.
  got.clear();
  prefabs->LoadAsync(kFolder, "Missing", holder->transform(), {}, Noting(got));
  prefabs->LoadAsync("Assets/Unlisted", "Missing", holder->transform(), {}, Noting(got));
  ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));
  EXPECT_THAT(got, ElementsAre(nullptr, nullptr));
  EXPECT_EQ(Count("Missing"), -1);
}

TEST_F(MiniPrefabTest, AWithdrawnRequestGivesTheTemplateBackWhenItArrives) {
  Enter();
  std::vector<engine::GameObject*> got;
  Callback callback = Noting(got);
  prefabs->LoadAsync(kFolder, "Item", holder->transform(), {}, callback);
  prefabs->RemoveCallBack(kFolder, "Item", callback);
  EXPECT_EQ(Count("Item"), -1);
  ASSERT_TRUE(StepUntil([&] { return WaitingToUnload("Item"); }));
  EXPECT_TRUE(got.empty());  // its reference came back with the load

  // A synchronous request during a running load: an instance at once, the others later.
  prefabs->LoadAsync(kFolder, "Panel", holder->transform(), {}, Noting(got));
  engine::GameObject* now = prefabs->LoadSync(kFolder, "Panel", holder->transform());
  EXPECT_NE(now, nullptr);
  EXPECT_EQ(Count("Panel"), 2);
  ASSERT_TRUE(StepUntil([&] { return got.size() == 1; }));
  EXPECT_EQ(CacheRefs("Panel"), 1);
}

TEST_F(MiniPrefabTest, AForeignErrorComesAfterEveryRequestIsServed) {
  Enter();
  std::vector<engine::GameObject*> got;
  prefabs->LoadSync(kFolder, "Item", holder->transform());  // loaded: the next requests wait for a step
  prefabs->LoadAsync(kFolder, "Item", holder->transform(), {}, Noting(got, [] { throw MiniKestrinException("mine"); }));
  prefabs->LoadAsync(kFolder, "Item", holder->transform(), {},
                     Noting(got, [] { throw std::runtime_error("foreign"); }));
  prefabs->LoadAsync(kFolder, "Item", holder->transform(), {}, Noting(got));
  EXPECT_THROW(prefabs->Update(), std::runtime_error);
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(Count("Item"), 4);
  prefabs->Update();  // nothing left to serve
  EXPECT_EQ(got.size(), 3u);
}

TEST_F(MiniPrefabTest, ACopyMadeOutsideTheManagerCountsThroughItsMarker) {
  Enter();
  engine::GameObject* item = prefabs->LoadSync(kFolder, "Item", holder->transform());
  engine::GameObject* copy = world().Instantiate(*item, holder);
  EXPECT_EQ(Count("Item"), 2);
  EXPECT_EQ(copy->GetComponent<MiniPrefabInstanceGOBehaviour>()->InstanceID, copy->GetInstanceID());
  world().DestroyImmediate(item);
  world().DestroyImmediate(copy);
  EXPECT_EQ(Count("Item"), -1);
}

}  // namespace
}  // namespace kestrin::mini
