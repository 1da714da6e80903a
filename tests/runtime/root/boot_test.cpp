/*
 * Boots a complete scene and checks in which frame each component becomes reachable through the
 * root. Creation registers the components, the first frame fills the core group and shows the
 * splash, and the next two merge the packed configuration, fill the rest and start the entry
 * procedure. The other tests disturb one stage each, with a failing merge, an absent splash
 * template or a duplicate component, and check how far the boot still gets. The fixture writes
 * keys, template and bundles first, because they must be on disk when the scene boots.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/components/launcher_component.h"
#include "runtime/lua/lua_component.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/sdk/hub/sdk_component.h"
#include "tests/support/bundle_folder.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using nlohmann::json;

// The boot scene of a full framework: the root and the sixteen components on one object,
// with the UI's third screen canvas below it.
json FullBootScene() {
  // The root comes first and is not counted among the components: eight, the UI, two, the
  // procedure component and four make the sixteen the registry reports.
  json components = json::array({{{"type", "Kestrin.Runtime.Root"}}});
  for (const char* name : {"LauncherComponent", "AssetComponent", "LuaComponent", "NetworkComponent", "EventComponent",
                           "ConfigComponent", "PersistComponent", "LocalizationComponent"})
    components.push_back({{"type", std::string("Kestrin.Runtime.") + name}});
  // The field refers to the canvas by id, so this text must equal the id given to the child object
  // below.
  components.push_back(
      {{"type", "Kestrin.Runtime.UIComponent"}, {"fields", {{"m_ScreenUICanvas3", {{"ref", "canvas3"}}}}}});
  for (const char* name : {"HotfixComponent", "SDKComponent"})
    components.push_back({{"type", std::string("Kestrin.Runtime.") + name}});
  // Playing is the only procedure and also the entry, so the boot can reach it without a login
  // step.
  components.push_back({{"type", "Kestrin.Runtime.ProcedureComponent"},
                        {"fields",
                         {{"m_ProcedureTypeNames", {"Kestrin.Runtime.ProcedurePlaying"}},
                          {"m_EntryProcedureTypeName", "Kestrin.Runtime.ProcedurePlaying"}}}});
  for (const char* name : {"TouchComponent", "SceneComponent", "SoundComponent", "RuntimeSpineGroupComponent"})
    components.push_back({{"type", std::string("Kestrin.Runtime.") + name}});
  return {{"objects",
           {{{"name", "Kestrin"},
             {"components", components},
             {"children",
              {{{"name", "ScreenUICanvas3"}, {"id", "canvas3"}, {"components", {{{"type", "Engine.Canvas"}}}}}}}}}}};
}

class BootTest : public testing::RuntimeTest {
 protected:
  BootTest() {
    WriteTestKeys();
    WriteGameFile("resources/Splash/UISplash.json", {{"template", {{"name", "UISplash"}}}});
    // The packed configuration the second stage loads.
    testing::BundleFolder bundles(engine());
    // The entry holds two values, and the boot test reads back the second, "hello", with its flag
    // set to false. Finding it proves that the packed file was loaded, not just that the component
    // exists.
    bundles.Add("Assets/Game/Jsons", {{"Configs", engine::AssetKind::Text, R"({"Greeting": ["dev", "hello"]})"}});
    bundles.WriteManifest();
    bundles.WriteVersionFile();
  }
};

// A resource merge that fails, as a damaged saved configuration would.
class FailingHotfixManager : public HotfixManager {
 public:
  // Yields a frame before throwing, so the exception leaves a resumed coroutine and has to travel
  // through the awaiting boot routine instead of the first call.
  engine::Task<> ReadyLoadAbConfigs() override {
    co_await engine::YieldToNextFrame{};
    throw std::runtime_error("merge of the bundle configurations failed");
  }
};

TEST_F(BootTest, StaticsAreFilledStageByStage) {
  Boot(FullBootScene());
  // Creation: everything registered, no component static set, log level raised.
  EXPECT_EQ(KestrinComponentsGroup::Count(), 16u);
  ASSERT_NE(Root::Instance(), nullptr);
  EXPECT_EQ(Root::UI(), nullptr);
  EXPECT_EQ(Root::Launcher(), nullptr);
  EXPECT_EQ(Log::GetIntLogLevel(), 3);
  EXPECT_EQ(engine().application().cultures().current, engine::CultureInfo::Invariant());
  EXPECT_TRUE(engine().application().tweens().safeMode);

  Frame();  // first frame: UI and the eight core components, the splash
  EXPECT_NE(Root::UI(), nullptr);
  // With the UI these make nine. The seven checked next stay null until the second stage, which
  // together accounts for all sixteen components.
  for (bool set :
       {Root::Launcher() != nullptr, Root::Asset() != nullptr, Root::Lua() != nullptr, Root::Network() != nullptr,
        Root::Event() != nullptr, Root::Persist() != nullptr, Root::Hotfix() != nullptr, Root::Procedure() != nullptr})
    EXPECT_TRUE(set);
  for (bool unset :
       {Root::Config() == nullptr, Root::Localization() == nullptr, Root::SDK() == nullptr, Root::Touch() == nullptr,
        Root::Scene() == nullptr, Root::Sound() == nullptr, Root::SpineGroup() == nullptr})
    EXPECT_TRUE(unset);
  ASSERT_NE(Root::UiSplash(), nullptr);
  EXPECT_EQ(Root::UiSplash()->parent(), Root::UI()->m_ScreenUICanvas3->gameObject());
  // The instance takes the template's name with "(Clone)" added, which tells it from the template
  // itself.
  EXPECT_EQ(Root::UiSplash()->name(), "UISplash(Clone)");
  // The procedure component is already reachable here, but it must wait for the merged
  // configuration.
  EXPECT_FALSE(Root::Procedure()->EntryProcedureStarted());

  Frame(2);  // second stage: the routine resumes and the awaited merge completes
  for (bool set :
       {Root::Config() != nullptr, Root::Localization() != nullptr, Root::SDK() != nullptr, Root::Touch() != nullptr,
        Root::Scene() != nullptr, Root::Sound() != nullptr, Root::SpineGroup() != nullptr})
    EXPECT_TRUE(set);
  EXPECT_EQ(Root::Config()->GetString("Greeting", false), "hello");
  EXPECT_TRUE(Root::Procedure()->EntryProcedureStarted());
}

TEST_F(BootTest, FailingBundleConfigurationMergeStopsBeforeEntryProcedure) {
  Boot(FullBootScene());
  // The replacement has to happen after Boot, when the component exists, and before the first
  // frame, when the boot routine begins to run.
  KestrinComponentsGroup::GetComponent<HotfixComponent>()->SetHotfixManager(std::make_unique<FailingHotfixManager>());
  // The undisturbed boot needs three frames, so six rule out that the entry procedure is merely
  // late.
  Frame(6);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "merge of the bundle configurations failed"));
  EXPECT_FALSE(Root::Procedure()->EntryProcedureStarted());
  // The merge comes before the second group is filled, so its failure also leaves the
  // configuration component unreachable.
  EXPECT_EQ(Root::Config(), nullptr);
}

TEST_F(BootTest, MissingSplashTemplateIsReportedAndBootGoesOn) {
  std::filesystem::remove(gameFolder() / "resources/Splash/UISplash.json");
  Boot(FullBootScene());
  // The same three frames as an undisturbed boot: a lost splash costs no extra time.
  Frame(3);
  EXPECT_EQ(Root::UiSplash(), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "Splash/UISplash"));
  EXPECT_TRUE(Root::Procedure()->EntryProcedureStarted());
}

TEST_F(BootTest, RegistryRefusesDuplicateExactTypeAndFindsByBothNames) {
  json scene = FullBootScene();
  // Adds a second component of an already registered type on a child object, so the lookup below
  // can tell by the object's name which of the two was kept.
  scene["objects"][0]["children"].push_back(
      {{"name", "Second"}, {"components", {{{"type", "Kestrin.Runtime.LuaComponent"}}}}});
  Boot(scene);
  EXPECT_TRUE(
      log().Contains(LogChannel::Error, "Kestrin组件类型'Kestrin.Runtime.LuaComponent'已经存在，不可重复注册。"));
  KestrinComponent* first = KestrinComponentsGroup::GetComponent("LuaComponent");
  ASSERT_NE(first, nullptr);
  // The short and the full type name must lead to the same object.
  EXPECT_EQ(first, KestrinComponentsGroup::GetComponent("Kestrin.Runtime.LuaComponent"));
  EXPECT_EQ(first->gameObject()->name(), "Kestrin");
  EXPECT_EQ(KestrinComponentsGroup::GetComponent("NoSuchComponent"), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "NoSuchComponent 无效。"));
  // Registering null is reported in the log and does not throw.
  KestrinComponentsGroup::RegisterComponent(nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "Kestrin组件无效。"));
}

}  // namespace
}  // namespace kestrin::runtime
