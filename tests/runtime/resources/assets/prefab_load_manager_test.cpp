// Template instancing: counts per template, parents and Lua parameters, destruction by any
// means, and templates that cannot be had.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/bundle_assets.h"
#include "engine/core/engine.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/resources/assets/prefab_instance_go_behaviour.h"
#include "runtime/resources/assets/prefab_lua_behaviour.h"
#include "tests/runtime/resources/assets/asset_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::AssetKind;
using engine::LogChannel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A stand-in Lua behaviour: records what the loader hands it.
class FakeLuaBehaviour : public engine::Behaviour, public PrefabLuaBehaviour {
  KESTRIN_OBJECT(FakeLuaBehaviour, engine::Behaviour)

 public:
  void SetLuaParams(const engine::lua::Table& luaParams) override { params = luaParams; }
  void AwakeAppended(bool isSubLua) override {
    awakeBeforeBinding = IsAwake();
    appended.push_back(isSubLua);
  }
  engine::lua::Table params;
  std::vector<bool> appended;
  bool awakeBeforeBinding = false;
};
const engine::TypeInfo& FakeLuaBehaviour::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<FakeLuaBehaviour>("Tests.FakeLuaBehaviour");
  return type;
}

// A Lua behaviour whose script destroys its object at once, or the object it is told to.
class VanishingLuaBehaviour : public engine::Behaviour, public PrefabLuaBehaviour {
  KESTRIN_OBJECT(VanishingLuaBehaviour, engine::Behaviour)

 public:
  void SetLuaParams(const engine::lua::Table&) override {}
  void AwakeAppended(bool) override {
    engine::GameObject* doomed = target ? target.Get() : gameObject();
    engine::Engine::Current().world().DestroyImmediate(doomed);
  }
  static inline engine::Ref<engine::GameObject> target;
};
const engine::TypeInfo& VanishingLuaBehaviour::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<VanishingLuaBehaviour>("Tests.VanishingLuaBehaviour");
  return type;
}

constexpr const char* kPrefabs = "Assets/UI/Prefabs";
constexpr const char* kPanel = R"({"template": {"name": "Panel", "components": [{"type": "Tests.FakeLuaBehaviour"}],
  "children": [{"name": "Title"}]}})";
constexpr const char* kHidden = R"({"template": {"name": "Hidden", "active": false,
  "components": [{"type": "Tests.FakeLuaBehaviour"}]}})";
constexpr const char* kVanishing = R"({"template": {"name": "Vanishing",
  "components": [{"type": "Tests.VanishingLuaBehaviour"}]}})";
constexpr const char* kMarked = R"({"template": {"name": "Marked", "components": [
  {"type": "Kestrin.Runtime.PrefabInstanceGOBehaviour",
   "fields": {"ABPath": "Assets/UI/Prefabs", "AssetName": "Marked"}}]}})";

class PrefabTest : public testing::AssetTest {
 protected:
  PrefabTest() {
    engine::TypeRegistry::Global().Add(FakeLuaBehaviour::StaticType());
    engine::TypeRegistry::Global().Add(VanishingLuaBehaviour::StaticType());
    folder.Add(kPrefabs, {{"Panel", AssetKind::Template, kPanel},
                          {"Hidden", AssetKind::Template, kHidden},
                          {"Marked", AssetKind::Template, kMarked},
                          {"Vanishing", AssetKind::Template, kVanishing},
                          {"readme", AssetKind::Text, "not a template"}});
    Start(/*assetDelay=*/2);
    parentA = world().CreateObject("ParentA")->transform();
    parentB = world().CreateObject("ParentB")->transform();
  }

  PrefabLoadManager::PrefabLoadOverCallback Collect() {
    return [this](const std::string&, const std::string& name, engine::GameObject* instance) {
      served.push_back(instance ? name + "@" + instance->parent()->name() : name + "=null");
      instances.push_back(instance);
    };
  }
  int Count(const std::string& name) {
    const auto* record = prefabs().LoadedList().Find(std::string(kPrefabs) + "/" + name);
    return record ? (*record)->RefCount : -1;
  }
  engine::lua::Table Params(const std::string& value) {
    engine::lua::Table table = lua.NewTable();
    table.RawSet(std::string("id"), value);
    return table;
  }
  static FakeLuaBehaviour* Lua(engine::GameObject* instance) { return instance->GetComponent<FakeLuaBehaviour>(); }

  engine::lua::State lua;
  engine::Transform* parentA = nullptr;
  engine::Transform* parentB = nullptr;
  std::vector<std::string> served;
  std::vector<engine::GameObject*> instances;
};

TEST_F(PrefabTest, TwoRequestsInFlightAreServedInOnePassEachWithItsParentAndParameters) {
  asset->LoadPrefabAsync(kPrefabs, "Panel", parentA, Params("a"), Collect());
  asset->LoadPrefabAsync(kPrefabs, "Panel", parentB, Params("b"), Collect());
  EXPECT_EQ(Count("Panel"), 2);
  for (int i = 0; i < 8 && served.empty(); ++i) Step();
  ASSERT_THAT(served, ElementsAre("Panel@ParentA", "Panel@ParentB"));
  EXPECT_EQ(Count("Panel"), 2);
  EXPECT_EQ(Lua(instances[0])->params.RawGet<std::string>(std::string("id")), "a");
  EXPECT_EQ(Lua(instances[1])->params.RawGet<std::string>(std::string("id")), "b");
  EXPECT_THAT(Lua(instances[0])->appended, ElementsAre(false));
  EXPECT_TRUE(Lua(instances[0])->awakeBeforeBinding);
  EXPECT_EQ(instances[0]->name(), "Panel");
  auto* marker = instances[0]->GetComponent<PrefabInstanceGOBehaviour>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->InstanceID, instances[0]->GetInstanceID());
  EXPECT_EQ(marker->AssetName, "Panel");
  EXPECT_EQ(marker->LuaBehaviour.Get(), Lua(instances[0]));
  // A request for a loaded template waits for the next step.
  asset->LoadPrefabAsync(kPrefabs, "Panel", parentA, {}, Collect());
  EXPECT_EQ(served.size(), 2u);
  Step();
  EXPECT_EQ(served.size(), 3u);
  EXPECT_EQ(Count("Panel"), 3);
}

TEST_F(PrefabTest, ASyncRequestWhileTheLoadIsInFlightAnswersAtOnce) {
  asset->LoadPrefabAsync(kPrefabs, "Panel", parentA, {}, Collect());
  engine::GameObject* now = asset->LoadPrefabSync(kPrefabs, "Panel", parentB);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->parent(), parentB->gameObject());
  EXPECT_THAT(served, IsEmpty());
  EXPECT_EQ(Count("Panel"), 2);
  for (int i = 0; i < 8 && served.empty(); ++i) Step();
  EXPECT_THAT(served, ElementsAre("Panel@ParentA"));
  // The record holds one cache reference; the synchronous one went back.
  EXPECT_EQ(Entry("Assets/UI/Prefabs/Panel")->RefCount, 1);
}

TEST_F(PrefabTest, ARequestMadeWhileASyncRequestLoadsTheTemplateIsServed) {
  // The template bundle's open is in flight; the synchronous request finishes it, and a
  // callback of the open asks for the same template before it has arrived.
  bundles().LoadAsync(kPrefabs,
                      [&](engine::AssetBundle*) { asset->LoadPrefabAsync(kPrefabs, "Panel", parentB, {}, Collect()); });
  engine::GameObject* now = asset->LoadPrefabSync(kPrefabs, "Panel", parentA);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(Count("Panel"), 2);
  for (int i = 0; i < 4 && served.empty(); ++i) Step();
  EXPECT_THAT(served, ElementsAre("Panel@ParentB"));
  EXPECT_EQ(Count("Panel"), 2);
  EXPECT_EQ(Entry("Assets/UI/Prefabs/Panel")->RefCount, 1);
}

TEST_F(PrefabTest, ARequestMadeWhileASyncRequestFindsTheTemplateMissingIsAnsweredAndCanAskAgain) {
  int answers = 0;
  PrefabLoadManager::PrefabLoadOverCallback retry = [&](const std::string&, const std::string&,
                                                        engine::GameObject* instance) {
    EXPECT_EQ(instance, nullptr);
    if (++answers == 1) asset->LoadPrefabAsync(kPrefabs, "Missing", parentB, {}, retry);
  };
  bundles().LoadAsync(kPrefabs,
                      [&](engine::AssetBundle*) { asset->LoadPrefabAsync(kPrefabs, "Missing", parentB, {}, retry); });
  EXPECT_EQ(asset->LoadPrefabSync(kPrefabs, "Missing", parentA), nullptr);
  for (int i = 0; i < 8 && answers < 2; ++i) Step();
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(Count("Missing"), -1);
}

TEST_F(PrefabTest, AnInactiveParentGetsAFullyCreatedInstanceInUnitPlacement) {
  parentA->gameObject()->SetActive(false);
  parentA->SetLocalPosition({5, 5, 5});
  engine::GameObject* instance = asset->LoadPrefabSync(kPrefabs, "Panel", parentA);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->parent(), parentA->gameObject());
  EXPECT_TRUE(Lua(instance)->awakeBeforeBinding);  // created under the asset component's object
  EXPECT_EQ(instance->transform()->localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(instance->transform()->localScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(instance->transform()->localRotation(), engine::Quat{});

  engine::GameObject* hidden = asset->LoadPrefabSync(kPrefabs, "Hidden", parentB);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(Lua(hidden)->IsAwake());
}

TEST_F(PrefabTest, TheLastDestroyReleasesTheTemplateAtOnceOnlyWhenAsked) {
  engine::GameObject* first = asset->LoadPrefabSync(kPrefabs, "Panel", parentA);
  engine::GameObject* second = asset->LoadPrefabSync(kPrefabs, "Panel", parentA);
  asset->DestroyPrefabSync(first);
  EXPECT_EQ(Count("Panel"), 1);
  asset->DestroyPrefabSync(second);
  EXPECT_EQ(Count("Panel"), -1);
  // Without the flag the template waits in the cache for its delay.
  ASSERT_NE(Entry("Assets/UI/Prefabs/Panel"), nullptr);
  EXPECT_EQ(cache().UnloadList().size(), 1u);
  Frame();  // the destruction itself; the markers find nothing more to release
  EXPECT_EQ(Count("Panel"), -1);

  engine::GameObject* hidden = asset->LoadPrefabSync(kPrefabs, "Hidden", parentA);
  hidden->GetComponent<PrefabInstanceGOBehaviour>()->RightNowDestroyOnAsset = true;
  int bundleBefore = BundleCount(kPrefabs);
  world().Destroy(parentA->gameObject());  // destroyed with its parent
  Frame();
  EXPECT_EQ(Count("Hidden"), -1);
  EXPECT_EQ(Entry("Assets/UI/Prefabs/Hidden"), nullptr);  // released during the destruction
  EXPECT_EQ(BundleCount(kPrefabs), bundleBefore - 1);
}

TEST_F(PrefabTest, ACopyMadeByTheScriptsKeepsTheTemplateUntilItGoesToo) {
  engine::GameObject* instance = asset->LoadPrefabSync(kPrefabs, "Panel", parentA);
  engine::GameObject* copy = world().Instantiate(*instance, parentB->gameObject());
  EXPECT_EQ(Count("Panel"), 2);
  EXPECT_EQ(copy->GetComponent<PrefabInstanceGOBehaviour>()->InstanceID, copy->GetInstanceID());
  world().Destroy(instance);
  Frame();
  EXPECT_EQ(Count("Panel"), 1);
  world().Destroy(copy);
  Frame();
  EXPECT_EQ(Count("Panel"), -1);
}

TEST_F(PrefabTest, ARequestTakenBackBeforeArrivalMakesNoInstance) {
  auto taken = Collect();
  asset->LoadPrefabAsync(kPrefabs, "Panel", parentA, {}, taken);
  asset->LoadPrefabAsync(kPrefabs, "Panel", parentB, {}, Collect());
  prefabs().RemoveCallBack(kPrefabs, "Panel", taken);
  EXPECT_EQ(Count("Panel"), 1);
  for (int i = 0; i < 8 && served.empty(); ++i) Step();
  EXPECT_THAT(served, ElementsAre("Panel@ParentB"));
  EXPECT_EQ(parentA->gameObject()->childCount(), 0u);

  // All requests taken back: the record goes, and the template that arrives goes back.
  auto only = Collect();
  asset->LoadPrefabAsync(kPrefabs, "Hidden", parentA, {}, only);
  prefabs().RemoveCallBack(kPrefabs, "Hidden", only);
  EXPECT_EQ(Count("Hidden"), -1);
  for (int i = 0; i < 8 && !cache().LoadedList().Contains("Assets/UI/Prefabs/Hidden"); ++i) Step();
  EXPECT_EQ(served.size(), 1u);
  ASSERT_NE(Entry("Assets/UI/Prefabs/Hidden"), nullptr);
  EXPECT_EQ(Entry("Assets/UI/Prefabs/Hidden")->RefCount, 0);
  EXPECT_TRUE(cache().UnloadList().Contains("Assets/UI/Prefabs/Hidden"));
}

TEST_F(PrefabTest, AFailedTemplateAnswersNullKeepsNoCountAndIsTriedAgain) {
  EXPECT_EQ(asset->LoadPrefabSync(kPrefabs, "Missing", parentA), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "Load Assets/UI/Prefabs/Missing, Missing Prefab is not exist!"));
  EXPECT_EQ(Count("Missing"), -1);

  asset->LoadPrefabAsync(kPrefabs, "Missing", parentA, {}, Collect());
  asset->LoadPrefabAsync(kPrefabs, "Missing", parentA, {}, nullptr);
  for (int i = 0; i < 8 && served.empty(); ++i) Step();
  EXPECT_THAT(served, ElementsAre("Missing=null"));
  EXPECT_EQ(Count("Missing"), -1);
  asset->LoadPrefabAsync(kPrefabs, "Missing", parentA, {}, Collect());
  EXPECT_EQ(Count("Missing"), 1);  // a fresh record, loading again
  for (int i = 0; i < 8 && served.size() < 2; ++i) Step();
  EXPECT_EQ(served.size(), 2u);

  // A waiting request taken back by an earlier null answer of the same pass.
  auto taken = Collect();
  asset->LoadPrefabAsync(kPrefabs, "Missing", parentA, {},
                         [&](const std::string&, const std::string&, engine::GameObject*) {
                           served.push_back("first");
                           prefabs().RemoveCallBack(kPrefabs, "Missing", taken);
                         });
  asset->LoadPrefabAsync(kPrefabs, "Missing", parentA, {}, taken);
  for (int i = 0; i < 8 && served.size() < 3; ++i) Step();
  Step();
  EXPECT_THAT(served, ElementsAre("Missing=null", "Missing=null", "first"));
  EXPECT_EQ(Count("Missing"), -1);

  // An asset that is no template goes back to the cache at once.
  EXPECT_EQ(asset->LoadPrefabSync(kPrefabs, "readme", parentA), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "Load Assets/UI/Prefabs/readme, readme Prefab is not exist!"));
  EXPECT_EQ(Entry("Assets/UI/Prefabs/readme")->RefCount, 0);
  EXPECT_EQ(Count("readme"), -1);
}

TEST_F(PrefabTest, ARequestRepeatedFromTheNullAnswerOfANonTemplateKeepsNoCacheReference) {
  int answers = 0;
  PrefabLoadManager::PrefabLoadOverCallback retry = [&](const std::string&, const std::string&,
                                                        engine::GameObject* instance) {
    EXPECT_EQ(instance, nullptr);
    if (++answers == 1) asset->LoadPrefabAsync(kPrefabs, "readme", parentA, {}, retry);
  };
  asset->LoadPrefabAsync(kPrefabs, "readme", parentA, {}, retry);
  for (int i = 0; i < 8 && answers < 2; ++i) Step();
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(Count("readme"), -1);
  ASSERT_NE(Entry("Assets/UI/Prefabs/readme"), nullptr);
  EXPECT_EQ(Entry("Assets/UI/Prefabs/readme")->RefCount, 0);
}

TEST_F(PrefabTest, AnInstanceOrParentDestroyedAtOnceByItsLuaAwakeYieldsNoInstance) {
  EXPECT_EQ(asset->LoadPrefabSync(kPrefabs, "Vanishing", parentA), nullptr);
  EXPECT_EQ(Count("Vanishing"), -1);
  asset->LoadPrefabAsync(kPrefabs, "Vanishing", parentB, {}, Collect());
  for (int i = 0; i < 8 && served.empty(); ++i) Step();
  EXPECT_THAT(served, ElementsAre("Vanishing=null"));
  EXPECT_EQ(Count("Vanishing"), -1);
  EXPECT_TRUE(prefabs().GOInstanceIDList().empty());

  // The requested parent, inactive, goes while the instance is made under the root object.
  parentA->gameObject()->SetActive(false);
  VanishingLuaBehaviour::target = parentA->gameObject();
  engine::GameObject* orphan = asset->LoadPrefabSync(kPrefabs, "Vanishing", parentA);
  VanishingLuaBehaviour::target.Reset();
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->parent(), root);
  EXPECT_EQ(Count("Vanishing"), 1);
}

TEST_F(PrefabTest, ATemplateCarryingAMarkerKeepsOneRegistrationAndOneCount) {
  engine::GameObject* instance = asset->LoadPrefabSync(kPrefabs, "Marked", parentA);
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error,
                             "加载预制体时instanceID重复，疑似Prefab资源错误的挂载了PrefabInstanceGOBehaviour脚本。资源"
                             "信息 path : Assets/UI/Prefabs/Marked,name : Marked"));
  EXPECT_EQ(Count("Marked"), 1);
  EXPECT_EQ(prefabs().GOInstanceIDList().size(), 1u);
  world().Destroy(instance);
  Frame();
  EXPECT_EQ(Count("Marked"), -1);
  EXPECT_TRUE(prefabs().GOInstanceIDList().empty());
}

TEST_F(PrefabTest, CallbackFailuresLeaveTheOtherRequestsServedOnce) {
  asset->LoadPrefabAsync(kPrefabs, "Panel", parentA, {}, Collect());
  asset->LoadPrefabAsync(
      kPrefabs, "Panel", parentA, {},
      [](const std::string&, const std::string&, engine::GameObject*) { throw KestrinException("模板回调失败"); });
  asset->LoadPrefabAsync(kPrefabs, "Panel", parentA, {},
                         [](const std::string&, const std::string&, engine::GameObject*) {
                           throw std::runtime_error("foreign template failure");
                         });
  asset->LoadPrefabAsync(kPrefabs, "Panel", parentB, {}, Collect());
  for (int i = 0; i < 8 && served.empty(); ++i) Step();
  EXPECT_THAT(served, ElementsAre("Panel@ParentA", "Panel@ParentB"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "模板回调失败"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "foreign template failure"));
  EXPECT_EQ(Count("Panel"), 4);
  EXPECT_EQ(parentA->gameObject()->childCount(), 3u);
  Step(2);
  EXPECT_EQ(served.size(), 2u);
}

TEST_F(PrefabTest, DestroyingObjectsTheLoaderDoesNotKnow) {
  engine::GameObject* stranger = world().CreateObject("Stranger");
  asset->DestroyPrefabSync(stranger);
  EXPECT_TRUE(stranger->IsPendingDestroy());
  engine::GameObject* instance = asset->LoadPrefabSync(kPrefabs, "Panel", parentA);
  asset->DestroyPrefabSync(instance);
  asset->DestroyPrefabSync(instance);  // a second report finds nothing registered
  EXPECT_FALSE(log().Contains(LogChannel::Error, "PrefabLoadMgr"));
  EXPECT_EQ(Count("Panel"), -1);
}

}  // namespace
}  // namespace kestrin::runtime
