// The mini UI component: tables from Lua, the waiting spinner, the toast, camera lists.
#include "mini_runtime/ui/mini_ui_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "mini_runtime/ui/mini_ui_manager.h"
#include "mini_runtime/ui/mini_ui_overlays.h"
#include "tests/runtime/presentation/ui/panel_templates.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using engine::AssetKind;
using engine::GameObject;
using testing::PanelNode;
using testing::PanelRef;

// Exercises the mini UI component and its manager inside an entered mini game, partly by direct
// calls and partly from Lua scripts. Each test begins with Enter, which puts three JSON templates
// into one bundle, names two of them as spinner and toast, and then fetches the component and its
// manager. Scripts reach the component through the global ui, which the tests set themselves, and
// hand back values or globals to compare. UIs that open or close over time are awaited frame by
// frame.
constexpr const char* kFolder = "Assets/GameGroups/Game/Overlays";

// The behaviour's fields point at the child nodes by id, so the ids in the references and in the
// nodes have to agree.
std::string Waiting() {
  nlohmann::json root = PanelNode("Waiting", "root",
                                  {{{"type", "Kestrin.MiniRuntime.MiniUIWaitingBehaviour"},
                                    {"fields",
                                     {{"m_FlowerImage", PanelRef("flower")},
                                      {"m_TopMaskLayer", PanelRef("mask")},
                                      {"m_DescText", PanelRef("desc")}}}}},
                                  {PanelNode("Flower", "flower", {{{"type", "Engine.UI.Image"}}}),
                                   PanelNode("Mask", "mask", {{{"type", "Engine.UI.Image"}}}),
                                   PanelNode("Desc", "desc", {{{"type", "Engine.UI.Text"}}})});
  root.erase("id");
  return nlohmann::json{{"template", root}}.dump();
}

// An incomplete toast lacks just the reference to its mask; the Mask node itself is still there.
std::string Toast(bool complete) {
  nlohmann::json fields = {{"m_WordsText", PanelRef("words")}};
  if (complete) fields["m_TopMaskLayer"] = PanelRef("mask");
  nlohmann::json root =
      PanelNode("Toast", "root", {{{"type", "Kestrin.MiniRuntime.MiniUIFloatWordsBehaviour"}, {"fields", fields}}},
                {PanelNode("Words", "words", {{{"type", "Engine.UI.Text"}}}),
                 PanelNode("Mask", "mask", {{{"type", "Engine.UI.Image"}}})});
  root.erase("id");
  return nlohmann::json{{"template", root}}.dump();
}

class MiniUIComponentTest : public testing::MiniTest {
 protected:
  // The bundle and uiFields are filled before the game is entered, as the component comes into
  // being with it. Plain has no behaviour, so it serves as an ordinary UI. Pass false to get the
  // toast without its mask reference.
  void Enter(bool completeToast = true) {
    bundles.Add(kFolder, {{"Waiting", AssetKind::Template, Waiting()},
                          {"Toast", AssetKind::Template, Toast(completeToast)},
                          {"Plain", AssetKind::Template, R"({"template": {"name": "Plain"}})"}});
    uiFields = {{"m_WaitingUIABPath", kFolder},
                {"m_WaitingUIAssetName", "Waiting"},
                {"m_FloatWordsUIABPath", kFolder},
                {"m_FloatWordsUIAssetName", "Toast"}};
    env = &EnterMiniGame("");
    // Valid only after entering; the check on the manager stops a failed set-up here.
    ui = MiniRoot::UI();
    manager = ui->UIManager();
    ASSERT_NE(manager, nullptr);
  }
  engine::lua::State* env = nullptr;
  MiniUIComponent* ui = nullptr;
  MiniUIManager* manager = nullptr;
};

TEST_F(MiniUIComponentTest, TheSpinnerFollowsItsCountAndSurvivesCloses) {
  Enter();
  std::vector<bool> shown;
  // The count is not held at zero: it runs 1, 2, 1, 0, -1, 0, 1. The surplus release must be paid
  // back first, so the sixth step leaves the spinner hidden and the seventh shows it.
  for (int step : {+1, +1, -1, -1, -1, +1, +1}) {
    step > 0 ? manager->AddWaitingRef() : manager->SubWaitingRef();
    shown.push_back(manager->IsWaitingVisible());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false, false, true}));
  EXPECT_EQ(manager->WaitingUIRefCount, 1);
  // Closes the UIs of the Screen type, but not the spinner, which answers to its count alone.
  manager->CloseAllUIs(MiniUIType::Screen, true);
  EXPECT_TRUE(manager->IsWaitingVisible());
  EXPECT_EQ(manager->WaitingUI()->m_DescText->text, "Waiting...");
}

TEST_F(MiniUIComponentTest, AToastCallsBackOnceAndIsGoneAfterItsTime) {
  Enter();
  struct Case {
    float duration;
    int goneAfterFrames;
  };
  // With this setting at zero too, the second case gets no time whether its 0 is taken as it
  // stands or replaced by the setting.
  manager->FloatWordsDuration = 0;
  // The toast outlasts its duration by about 60 frames; the 3 seconds account for the other 180 of
  // the 240.
  for (Case c : {Case{3.0f, 240}, Case{0.0f, 60}}) {
    SCOPED_TRACE(c.duration);
    int called = 0;
    bool presentAtCallback = false;
    manager->ShowFloatWords("hi", c.duration, true, [&] {
      ++called;
      // Looked up inside the callback, to show that it runs before the toast is destroyed.
      presentAtCallback = world().Find("Toast") != nullptr;
    });
    // The toast is not expected at once, so frames are stepped until it appears, and the count of
    // frames starts from there.
    ASSERT_TRUE(StepUntil([&] { return world().Find("Toast") != nullptr; }));
    engine::GameObject* toast = world().Find("Toast");
    EXPECT_EQ(toast->GetComponent<MiniUIFloatWordsBehaviour>()->m_WordsText->text, "hi");
    // Checks 12 frames before and 12 after the expected end: for the long case the toast is there
    // at 228 and gone at 252.
    Frame(c.goneAfterFrames - 12);
    EXPECT_NE(world().Find("Toast"), nullptr);
    Frame(24);
    EXPECT_EQ(world().Find("Toast"), nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(presentAtCallback);
  }
}

TEST_F(MiniUIComponentTest, AnIncompleteToastIsClosedWithoutItsCallback) {
  Enter(false);
  int called = 0;
  manager->ShowFloatWords("hi", 1, false, [&] { ++called; });
  // Waits until the toast has left both the manager's list and the world.
  StepUntil([&] { return manager->UnModalUIList().empty() && world().Find("Toast") == nullptr; });
  // As long as a complete toast of one second would last by the timing above, so a late callback
  // would still be noticed.
  Frame(120);
  EXPECT_EQ(world().Find("Toast"), nullptr);
  EXPECT_EQ(called, 0);
}

TEST_F(MiniUIComponentTest, ScriptsOpenWithTablesAndManageCameraLists) {
  Enter();
  env->Globals().Set(std::string("ui"), ui);
  // A table without AssetName opens nothing, and neither does one with a table among its values;
  // the last has plain values only and opens.
  auto results = env->DoString(R"(
    local noName = ui:OpenUISyncByLuaTable({ABPath = ")" +
                               std::string(kFolder) + R"("})
    local nested = ui:OpenUISyncByLuaTable({ABPath = ")" +
                               std::string(kFolder) + R"(", AssetName = "Plain", X = {}})
    local plain = ui:OpenUISyncByLuaTable({ABPath = ")" +
                               std::string(kFolder) + R"(", AssetName = "Plain", UIType = 1})
    return noName == nil, nested == nil, plain ~= nil
  )");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(results[1].AsBool(), true);
  EXPECT_EQ(results[2].AsBool(), true);

  engine::Camera* screen = Camera("screen");
  EXPECT_EQ(MiniUIComponent::AddCamera(ui->m_ScreenUICameras, screen), 0);
  // Adding the same camera again returns the index it already has and does not lengthen the list.
  EXPECT_EQ(MiniUIComponent::AddCamera(ui->m_ScreenUICameras, screen), 0);
  EXPECT_EQ(ui->m_ScreenUICameras.size(), 1u);
  // A null camera has no index, and an index past the end gives no camera.
  EXPECT_EQ(MiniUIComponent::GetCameraIndex(ui->m_ScreenUICameras, nullptr), -1);
  EXPECT_EQ(MiniUIComponent::GetCamera(ui->m_ScreenUICameras, 3), nullptr);
  // Index 5 is outside the list of one, so no camera changes; the call below without an index
  // reaches the one in the list.
  ui->SetScreenUICameraEnable(false, 5);
  EXPECT_TRUE(screen->enabled());  // entered: on
  ui->SetScreenUICameraEnable(false);
  EXPECT_FALSE(screen->enabled());
  EXPECT_TRUE(MiniUIComponent::RemoveCameraByIndex(ui->m_ScreenUICameras, 0));
  // The camera went with the removal by index, so there is nothing left to remove.
  EXPECT_FALSE(MiniUIComponent::RemoveCamera(ui->m_ScreenUICameras, screen));
}

TEST_F(MiniUIComponentTest, ScriptsUseTheInfoFormsSearchesAndCloseAll) {
  Enter();
  env->Globals().Set(std::string("ui"), ui);
  env->Globals().Set(std::string("folder"), std::string(kFolder));
  // Each note adds one part to the result, joined by bars. The helper fills an info with type 1
  // and no modality unless told otherwise, and plain is the same request as a table.
  auto results = env->DoString(R"(
    local Info = Kestrin.MiniRuntime.MiniUIInfo
    local function info(name, modal, uiType)
      local i = Info.New()
      i.UIType, i.ABPath, i.AssetName, i.IsModal = uiType or 1, folder, name, modal or false
      return i
    end
    local plain = {ABPath = folder, AssetName = "Plain", UIType = 1}
    local out = {}
    local function note(text) out[#out + 1] = text end
    note(tostring(ui:OpenUISyncByInfo(Info.New()) == nil))
    ui:OpenUISyncByInfo(info("Plain"))
    ui:OpenUISyncByLuaTable(plain)
    local list = {"stale", "stale", "stale"}
    note(tostring(ui:GetUIsByLuaTable(plain, list)) .. " " .. #list .. " " .. tostring(list[3]))
    note(#ui:GetUIsByInfo(info("Plain")) .. " " .. #ui:GetUIsByUIType(1, false) .. " " .. #ui:GetUIsByUIType(1, true))
    note(tostring(ui:GetUIsByLuaTable({ABPath = folder})) .. " " .. tostring(ui:GetUIByInfo(info(""))))
    -- The modal slot and its queue.
    ui:OpenUISyncByInfo(info("Plain", true))
    ui:OpenUISyncByInfo(info("Toast", true))
    note(tostring(ui:IsUIExistInModalUIs(plain)) .. " " .. tostring(ui:IsUIExistInModalUIs(info("Toast"))) .. " " ..
         tostring(ui:IsUIExistInModalUIs(info("Toast", true, 2))) .. " " .. tostring(ui:IsUIExistInModalUIs(nil)))
    ui:CloseAllModalUIs(true)
    note(tostring(ui.CurModalUI) .. " " .. #ui.ModalUIInfoList .. " " .. #ui.UnModalUIList)
    ui:CloseAllUnModalUIs(true)
    note(#ui.UnModalUIList)
    -- Closing every match: UIs without Lua become pending.
    ui:OpenUISyncByLuaTable(plain)
    ui:OpenUISyncByLuaTable(plain)
    ui:CloseUIsByLuaTable(plain)
    note(#ui.UnloadUIList .. " " .. #ui:GetUIsByLuaTable(plain))
    return table.concat(out, "|")
  )");
  // An empty info opens nothing. A list passed in is refilled, its three stale entries giving way
  // to two matches, and nil is returned. Both searches by type 1 split by modality: two plain, no
  // modal. A search without an asset name gives nil. Plain holds the modal slot and Toast waits in
  // the queue, and both are found; type 2 and nil are not. Closing the modals empties slot and
  // queue but leaves the two others. The final close moves two UIs to the unload list, where
  // searches no longer see them.
  EXPECT_EQ(results[0].ToDisplayString(), "true|nil 2 nil|2 2 0|nil nil|true true false false|nil 0 2|0|2 0");

  // An info's callback, set from Lua, hears its asynchronous open.
  env->DoString(R"(
    local i = Kestrin.MiniRuntime.MiniUIInfo.New()
    i.UIType, i.ABPath, i.AssetName = 1, folder, "Plain"
    i.OverCallback = function(abPath, name, luaClass, go) arrived = name .. ":" .. tostring(go ~= nil) end
    ui:OpenUIAsyncByInfo(i)
  )");
  // The open is asynchronous, so the global set by the callback is awaited before its value is
  // read.
  ASSERT_TRUE(StepUntil([&] { return env->Globals().RawGet(std::string("arrived")).IsString(); }));
  EXPECT_EQ(env->Globals().RawGet<std::string>(std::string("arrived")), "Plain:true");
}

TEST_F(MiniUIComponentTest, SettingsWriteThroughToTheManager) {
  Enter();
  env->Globals().Set(std::string("ui"), ui);
  // Kept in hand because the script below clears the component's own reference.
  engine::Canvas* screenCanvas = ui->m_ScreenUICanvas.Get();
  env->DoString(R"(
    ui.DestroyMaxNumPerFrame = 3
    ui.FloatWordsDuration = 2.5
    ui.ScreenWidthHeightMatchValue = 0.25
    ui.ScreenUICanvas = nil
    ui.ScreenUICameras = {}
  )");
  EXPECT_EQ(manager->DestroyMaxNumPerFrame, 3);
  EXPECT_EQ(manager->FloatWordsDuration, 2.5f);
  // The match value goes through to the canvas scaler; the script sets it while the component
  // still has its canvas.
  EXPECT_EQ(screenCanvas->gameObject()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 0.25f);
  EXPECT_TRUE(ui->m_ScreenUICameras.empty());
  // The manager keeps the canvas it was made with.
  GameObject* plain = manager->OpenUISyncByInfo(std::make_shared<MiniUIInfo>([] {
    MiniUIInfo info;
    info.UIType = MiniUIType::Screen;
    info.ABPath = kFolder;
    info.AssetName = "Plain";
    return info;
  }()));
  ASSERT_NE(plain, nullptr);
  // The component's canvas is nil by now, so this parent can only come from the manager's own
  // reference.
  EXPECT_EQ(plain->parent(), screenCanvas->gameObject());
  auto size = env->DoString("return ui.ScreenDesignedResolution.x, #ui.SceneUICameras");
  EXPECT_EQ(size[0].AsNumber(), 1366);
  // Emptying the list of screen cameras leaves the scene cameras as they were.
  EXPECT_EQ(size[1].AsInteger(), 1);
}

}  // namespace
}  // namespace kestrin::mini
