// The mini UI manager: canvases, the modal queue, closing and destruction, Escape, tables.
#include "mini_runtime/ui/mini_ui_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/key_source.h"
#include "mini_runtime/core/events/mini_event_component.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"
#include "mini_runtime/ui/mini_ui_component.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using engine::AssetKind;
using engine::GameObject;
using ::testing::ElementsAre;
using Info = std::shared_ptr<MiniUIInfo>;

constexpr const char* kFolder = "Assets/GameGroups/Game/UI";
// Classes note "Close" and "OnAddedUIDestroyed"; the key-up bridge notes its key.
constexpr const char* kBridges = R"(
calls = {}
local function note(text) calls[#calls + 1] = text end
__MINI_CREATE_LUA_CLASS_FROM_CS = function(instance, name)
  local class = {name = name}
  class.Close = function(self) note("Close:" .. self.name) end
  class.OnAddedUIDestroyed = function(self, appended) note("added:" .. self.name .. ":" .. (appended and appended.name or "nil")) end
  return class
end
mini_application_pause_callback = function() end
mini_application_quit_callback = function() end
mini_keyboards_up_callback = function(key) note("key:" .. key) end
)";

std::string Ui(const std::string& name, bool lua) {
  std::string components =
      lua ? R"({"type": "Kestrin.MiniRuntime.MiniLuaBehaviour", "fields": {"m_LuaScriptNamesNone": [")" + name +
                R"("]}})"
          : "";
  return R"({"template": {"name": ")" + name + R"(", "components": [)" + components + "]}}";
}

class MiniUIManagerTest : public testing::MiniTest {
 protected:
  void Enter() {
    bundles.Add(kFolder, {{"Dialog", AssetKind::Template, Ui("dialog", true)},
                          {"Shop", AssetKind::Template, Ui("shop", true)},
                          {"Plain", AssetKind::Template, Ui("plain", false)}});
    env = &EnterMiniGame(kBridges);
    manager = MiniRoot::UI()->UIManager();
    ASSERT_NE(manager, nullptr);
  }
  static Info Make(const std::string& name, MiniUIType type, bool modal = false, int priority = -1, int zOrder = 0) {
    auto info = std::make_shared<MiniUIInfo>();
    info->UIType = type;
    info->ABPath = kFolder;
    info->AssetName = name;
    info->IsModal = modal;
    info->Priority = priority;
    info->ZOrder = zOrder;
    return info;
  }
  std::string ModalName() {
    auto* modal = manager->CurModalUI();
    return modal ? modal->gameObject()->name() : "-";
  }
  std::vector<std::string> Calls() { return TakeLuaStrings(*env, "calls"); }

  engine::lua::State* env = nullptr;
  MiniUIManager* manager = nullptr;
};

TEST_F(MiniUIManagerTest, OpenedUIsGetTheirOwnCanvasAndPlace) {
  Enter();
  Info screen = Make("Shop", MiniUIType::Screen, false, -1, 7);
  screen->SetBlockingMask("Water|UI");
  GameObject* shop = manager->OpenUISyncByInfo(screen);
  ASSERT_NE(shop, nullptr);
  auto* canvas = shop->GetComponent<engine::Canvas>();
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_EQ(canvas->sortingLayerName, "__MiniUI");
  EXPECT_EQ(canvas->sortingOrder, 7);
  EXPECT_EQ(shop->GetComponent<engine::GraphicRaycaster>()->blockingMask, (1 << 4) | (1 << 5));
  EXPECT_NE(shop->GetComponent<engine::CanvasGroup>(), nullptr);
  EXPECT_EQ(shop->parent(), manager->ScreenCanvas()->gameObject());
  EXPECT_EQ(manager->UnModalUIList().size(), 1u);
  EXPECT_EQ(manager->GetUIByInfo(*screen), shop);

  // None opens on the scene canvas, but no search by type finds it.
  Info none = Make("Plain", MiniUIType::None);
  GameObject* plain = manager->OpenUISyncByInfo(none);
  EXPECT_EQ(plain->GetComponent<engine::Canvas>()->sortingLayerName, "Default");
  EXPECT_EQ(manager->SceneUIList().size(), 1u);
  EXPECT_EQ(manager->GetUIByInfo(*none), nullptr);
  manager->CloseAllUIs(MiniUIType::Scene, true);
  EXPECT_TRUE(manager->SceneUIList().empty());

  // A template that yields nothing: null, nothing set up.
  EXPECT_EQ(manager->OpenUISyncByInfo(Make("Missing", MiniUIType::Screen)), nullptr);
  EXPECT_EQ(manager->UnModalUIList().size(), 1u);
}

TEST_F(MiniUIManagerTest, TheModalQueueOpensByPriorityOnePerFrameAfterEachDestruction) {
  Enter();
  manager->DestroyMaxNumPerFrame = 0;  // still one per frame
  ASSERT_NE(manager->OpenUISyncByInfo(Make("Dialog", MiniUIType::Screen, true)), nullptr);
  for (int priority : {5, -1, 0})
    EXPECT_EQ(manager->OpenUISyncByInfo(Make(priority == -1 ? "Plain" : "Shop", MiniUIType::Screen, true, priority)),
              nullptr);
  EXPECT_EQ(manager->ModalUIInfoList().size(), 3u);

  // Lua "Close" keeps the slot until the UI is handed back.
  manager->CloseUIByGO(manager->CurModalUI()->gameObject(), false);
  EXPECT_THAT(Calls(), ElementsAre("Close:dialog"));
  Frame();
  EXPECT_EQ(ModalName(), "Dialog");
  std::vector<int> opened;
  for (int i = 0; i < 8 && opened.size() < 3; ++i) {
    manager->AddPrefabInstanceGOBehaviourToUnloadUIList(manager->CurModalUI());
    Frame();  // destroyed at this frame's end
    Frame();  // the next one opens
    if (manager->CurModalUIInfo()) opened.push_back(manager->CurModalUIInfo()->Priority);
  }
  EXPECT_THAT(opened, ElementsAre(-1, 0, 5));
}

TEST_F(MiniUIManagerTest, AFailedOrVanishedModalFreesTheSlot) {
  Enter();
  manager->BlockModalUIsSwitch = true;
  manager->OpenUISyncByInfo(Make("Missing", MiniUIType::Screen, true, 0));
  manager->OpenUISyncByInfo(Make("Dialog", MiniUIType::Screen, true, 1));
  Frame();
  EXPECT_FALSE(manager->CurModalUIInfo());  // blocked: nothing opens
  manager->BlockModalUIsSwitch = false;
  Frame();  // the missing template: the slot is free again
  EXPECT_FALSE(manager->CurModalUIInfo());
  Frame();
  EXPECT_EQ(ModalName(), "Dialog");
  // Destroyed behind the manager's back: the slot is free, the next one may open.
  world().DestroyImmediate(manager->CurModalUI()->gameObject());
  EXPECT_FALSE(manager->CurModalUIInfo());
  EXPECT_NE(manager->OpenUISyncByInfo(Make("Shop", MiniUIType::Screen, true)), nullptr);
}

TEST_F(MiniUIManagerTest, EscapeGoesToTheTopScreenUIWithLua) {
  Enter();
  Info dialog = Make("Dialog", MiniUIType::Screen, true, -1, 10);
  dialog->CloseOnEscapeKeyUp = true;
  manager->OpenUISyncByInfo(dialog);
  Info shop = Make("Shop", MiniUIType::Screen, false, -1, 20);
  manager->OpenUISyncByInfo(shop);
  engine::KeySource::SendKeyUp(27);
  Frame();
  EXPECT_THAT(Calls(), ElementsAre("key:27"));  // the top one does not close on Escape
  shop->CloseOnEscapeKeyUp = true;
  engine::KeySource::SendKeyUp(27);
  Frame();
  Frame();  // a key is up for one frame only
  EXPECT_THAT(Calls(), ElementsAre("Close:shop", "key:27"));

  manager->CloseAllUIs(MiniUIType::Screen, true);
  manager->OpenUISyncByInfo(Make("Plain", MiniUIType::Screen));
  engine::KeySource::SendKeyUp(27);
  Frame();
  EXPECT_TRUE(Calls().empty());  // no candidate with Lua: the bridge is not called
}

TEST_F(MiniUIManagerTest, PendingUIsGoLastFirstAndAppendedOnesTellTheirMasters) {
  Enter();
  GameObject* dialog = manager->OpenUISyncByInfo(Make("Dialog", MiniUIType::Screen));
  GameObject* shop = manager->AddUISyncByInfo(Make("Shop", MiniUIType::Screen), dialog->transform());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->GetComponent<engine::Canvas>(), nullptr);
  Info appended = Make("Shop", MiniUIType::Screen);
  appended->IsAppend = true;
  EXPECT_EQ(manager->GetUIByInfo(*appended), shop);
  manager->CloseUIsByInfo(*appended, false);  // reaches only the open UIs themselves
  EXPECT_TRUE(Calls().empty());
  manager->AddPrefabInstanceGOBehaviourToUnloadUIList(shop->GetComponent<MiniPrefabInstanceGOBehaviour>());
  EXPECT_EQ(manager->GetUIByInfo(*appended), nullptr);  // pending
  Frame();
  EXPECT_THAT(Calls(), ElementsAre("added:dialog:shop"));

  GameObject* a = manager->OpenUISyncByInfo(Make("Plain", MiniUIType::Scene));
  GameObject* b = manager->OpenUISyncByInfo(Make("Plain", MiniUIType::Scene));
  engine::Ref<GameObject> aRef(a), bRef(b);
  manager->CloseAllSceneUIs(false);  // no Lua: pending at once
  Frame();
  EXPECT_TRUE(aRef && !bRef);  // the last handed back goes first
  Frame();
  EXPECT_FALSE(aRef);
}

TEST_F(MiniUIManagerTest, TheOrientationEventReportsEachChangeWhileAskedFor) {
  Enter();
  std::vector<std::string> seen;
  MiniRoot::Event()->Subscribe(MiniEventCmd::ScreenOrientationChanged, engine::lua::Value::String("test"),
                               MiniEventComponent::Handler(MiniEventComponent::Handler::Callback(
                                   [&](const auto&, const auto&, const std::shared_ptr<MiniEventParams>& e) {
                                     seen.push_back(e->GetString("LastOrientation") + ">" +
                                                    e->GetString("CurOrientation") + " " + e->GetString("BangsWidth") +
                                                    "," + e->GetString("BangsHeight"));
                                   })));
  engine::ScreenInfo& screen = engine().application().screen();
  screen.autorotateToPortrait = true;
  screen.orientation = "Portrait";
  Frame(2);
  EXPECT_TRUE(seen.empty());  // not asked for
  MiniRoot::UI()->m_CheckOrientationState = true;
  Frame(2);  // reported, then delivered at the event component's next update
  manager->UIBangsSize = {44, 0};
  screen.orientation = "LandscapeLeft";
  Frame(2);
  // Without any auto-rotation allowed nothing is watched.
  screen.autorotateToPortrait = screen.autorotateToLandscapeLeft = screen.autorotateToLandscapeRight = false;
  screen.orientation = "Portrait";
  Frame(2);
  EXPECT_THAT(seen, ElementsAre("0>1 -1,-1", "1>3 44,0"));
  EXPECT_EQ(manager->ScreenOrientation, 3);
}

TEST(MiniUIInfoTableTest, TablesMapFieldByField) {
  engine::lua::State lua;
  auto table = [&](const std::string& code) { return lua.DoString("return " + code)[0]; };
  auto info = MiniUIInfoFromLua(engine::lua::Table(table(R"({ABPath = 'Assets/x","IsModal":true', AssetName = 'A',
                                                          UIType = 1, ZOrder = 3, Priority = 2})")));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ABPath, R"(Assets/x","IsModal":true)");
  EXPECT_FALSE(info->IsModal);
  EXPECT_EQ(info->ZOrder, 3);
  EXPECT_EQ(info->UIType, MiniUIType::Screen);
  for (const char* refused :
       {"{ABPath = 'Assets/x', AssetName = {}}", "{UIType = 256}", "{ZOrder = 1.5}", "{IsModal = 'yes'}"})
    EXPECT_FALSE(MiniUIInfoFromLua(engine::lua::Table(table(refused)))) << refused;
  auto noName = MiniUIInfoFromLua(engine::lua::Table(table("{ABPath = 'Assets/x', LuaParams = 1}")));
  ASSERT_TRUE(noName);
  EXPECT_TRUE(noName->AssetName.empty());

  MiniUIInfo mask;
  EXPECT_EQ(mask.BlockingMaskValue, -1);
  mask.SetBlockingMask("Nothing");
  EXPECT_EQ(mask.BlockingMaskValue, 0);
  mask.SetBlockingMask("Everything|UI");
  EXPECT_EQ(mask.BlockingMaskValue, -1);
}

}  // namespace
}  // namespace kestrin::mini
