/*
 * Drives the UI component mostly through Lua snippets, as game scripts do, and checks the answer,
 * the error log and the manager state behind it. Try wraps a snippet in a pcall and turns the
 * outcome into one string, while HitTypes raycasts the screen centre to show which UI types still
 * take input. Screens are opened by script or through the fixture's Open, and both routes end in
 * the same manager. The second fixture puts font bundles in place before booting, then switches
 * languages to watch the fallback fonts and their reference counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/ui/event_system.h"
#include "runtime/presentation/ui/qz_graphic_raycaster.h"
#include "tests/runtime/presentation/ui/ui_fixture.h"

namespace kestrin::runtime {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class UIComponentTest : public testing::UITest {
 protected:
  UIComponentTest() { BootUI(); }
  // What a pcall of the code gives: "ok <result>" or "error <message>".
  std::string Try(const std::string& code) {
    // The pcall turns a raised Lua error into text that a case can compare. A snippet without a
    // return gives "ok nil", so that answer alone does not tell a refused call from a silent one;
    // the log does.
    return RunLua("local ok, r = pcall(function() " + code +
                  " end) return (ok and 'ok ' or 'error ') .. tostring(r)")[0]
        .ToDisplayString();
  }
  std::vector<std::string> Errors() { return log().Texts(engine::LogChannel::Error); }
  // The UI types of the screens a pointer at the screen's centre hits, front first.
  std::vector<UIType> HitTypes() {
    std::vector<engine::RaycastResult> results;
    // The pointer sits at (960, 540), the middle of a 1920 x 1080 screen, where the templates'
    // images lie.
    engine::EventSystem::RaycastAll(world(), {{960, 540}, 0}, results);
    std::vector<UIType> types;
    // Hits from other raycaster modules are dropped, because only QZGraphicRaycaster carries a UI
    // type.
    for (const auto& r : results)
      if (auto* blocker = dynamic_cast<QZGraphicRaycaster*>(r.module)) types.push_back(blocker->uiType);
    return types;
  }
};

// Two kinds of bad input are told apart. A missing table, path, name or parent is logged and
// answered with nil or false, while a missing IsModal or a UIType of the wrong kind raises a Lua
// error.
TEST_F(UIComponentTest, TableFormsCheckTheTableThenTheKeysThenThePathAndName) {
  struct Case {
    const char* code;
    const char* result;  // prefix of Try's answer
    const char* logged;  // "" for nothing
  };
  // Expected log texts are compared as whole entries, so the prefixes matter: CloseUIs logs as
  // CloseUI, and AddUISync logs as AppendUISync.
  for (const Case& c : {
           Case{"return ui:OpenUISync(nil)", "ok nil", "UIComponent.OpenUISync luaTable 无效。"},
           Case{"return ui:OpenUISync{ AssetName = 'Screen', UIType = 1, IsModal = false, Priority = 0, UILayerType = "
                "1 }",
                "ok nil", "UIComponent.OpenUISync abPath 无效。"},
           Case{"return ui:OpenUISync{ ABPath = 'Assets/UI', UIType = 1, Priority = 0, UILayerType = 1 }", "error", ""},
           Case{"return ui:OpenUISync{ ABPath = 'Assets/UI', AssetName = 'Screen', UIType = 'x', IsModal = false, "
                "Priority = 0, UILayerType = 1 }",
                "error", ""},
           Case{"return ui:CloseUIs({ ABPath = 'Assets/UI', AssetName = '', UIType = 1 }, false)", "ok nil",
                "UIComponent.CloseUI assetName 无效。"},
           Case{"return ui:AddUISync({ ABPath = 'Assets/UI', AssetName = 'Screen', UIType = 1 }, nil)", "ok nil",
                "UIComponent.AppendUISync parent 无效。abPath : Assets/UI,assetName : Screen"},
           Case{"return ui:GetUIs({ ABPath = 'Assets/UI', AssetName = 'Screen', UIType = 1 }, nil)", "ok nil", ""},
           Case{"return ui:GetUIs(nil, {})", "ok nil", "UIComponent.GetUIs luaTable 无效。"},
           Case{"return ui:IsUIExistInModalUIs{ ABPath = 'Assets/UI', UIType = 1 }", "ok false",
                "UIComponent.IsUIExistInModalUIs assetName 无效。"},
       }) {
    // Clearing per case keeps a message from an earlier row from satisfying the check below.
    log().Clear();
    EXPECT_THAT(Try(c.code), ::testing::StartsWith(c.result)) << c.code;
    if (*c.logged) {
      EXPECT_THAT(Errors(), Contains(c.logged)) << c.code;
    }
  }
  // The table above compares just the "error" prefix; this repeats the call to check that the
  // message names the missing key.
  EXPECT_THAT(Try("return ui:OpenUISync{ ABPath = 'Assets/UI', UIType = 1, Priority = 0, UILayerType = 1 }"),
              HasSubstr("IsModal"));
}

TEST_F(UIComponentTest, ScriptsOpenFindAndCloseScreens) {
  EXPECT_THAT(Try("return ui:OpenUISync({ ABPath = 'Assets/UI', AssetName = 'Main', UIType = 1, IsModal = false, "
                  "Priority = 0, UILayerType = 2 }, { greeting = 'hi' }).name"),
              "ok Main");
  // The Main template carries a LuaBehaviour, which is where the request can be read back. The
  // greeting shows that the second argument of OpenUISync travels with it as LuaParams.
  EXPECT_EQ(Try("local go = ui:GetUI{ ABPath = 'Assets/UI', AssetName = 'Main', UIType = 1 } "
                "local info = go:GetComponent('LuaBehaviour').UIInfo "
                "return info.AssetName .. ' ' .. info.uiLayerType .. ' ' .. tostring(info.IsModal) .. ' ' .. "
                "info.LuaParams.greeting"),
            "ok Main 2 false hi");
  // The result list is emptied before it is filled: appending to the two stale entries would give
  // 3, and overwriting the first would leave 2.
  EXPECT_EQ(Try("local list = { 'stale', 'stale' } "
                "ui:GetUIs({ ABPath = 'Assets/UI', AssetName = 'Main', UIType = 1 }, list) return #list"),
            "ok 1");
  // The same method also takes positional arguments: type, layer, path, name, modal flag and
  // priority.
  EXPECT_EQ(Try("return ui:OpenUISync(Kestrin.Runtime.UIType.Screen, Kestrin.Runtime.UILayerType.Frist, "
                "'Assets/UI', 'Modal', true, 0).name"),
            "ok Modal");
  EXPECT_EQ(Try("return ui.CurModalUIInfo.AssetName"), "ok Modal");
  // Passing true destroys the screen inside the call, so the modal slot already reads nil in the
  // same snippet.
  EXPECT_EQ(Try("ui:CloseUI(ui.CurModalUI.gameObject, true) return ui.CurModalUI"), "ok nil");
  // A nil object is logged and does not raise, so the snippet reaches its return.
  EXPECT_EQ(Try("ui:CloseUI(nil) return 1"), "ok 1");
  EXPECT_THAT(Errors(), Contains("UIComponent.CloseUI uiGO 无效。"));
  EXPECT_EQ(Try("ui.DestroyMaxNumPerFrame = 5 return ui.DestroyMaxNumPerFrame"), "ok 5");
  EXPECT_EQ(manager().DestroyMaxNumPerFrame(), 5);
}

TEST_F(UIComponentTest, LocksBlockOnlyTheirUIType) {
  Open("Screen");
  Open("Screen", false, 0, UIType::Scene);
  Open("Screen", false, 0, UIType::AdMiniGameScreen, UILayerType::AdMiniGame);
  // Raycast results come front first, so sorting makes the comparison independent of draw order.
  // The expected lists must follow the numeric order of the enum.
  auto sorted = [this] {
    std::vector<UIType> types = HitTypes();
    std::sort(types.begin(), types.end());
    return types;
  };
  EXPECT_EQ(sorted(), (std::vector<UIType>{UIType::Screen, UIType::Scene, UIType::AdMiniGameScreen}));
  ui->LockUIClock(true);
  EXPECT_TRUE(ui->IsLockUIClock(UIType::Screen));
  EXPECT_EQ(sorted(), (std::vector<UIType>{UIType::Scene, UIType::AdMiniGameScreen}));
  // The first lock is released before the second is taken, so the next result shows the scene lock
  // alone.
  ui->LockUIClock(false);
  ui->LockSceneUIClock(true);
  EXPECT_EQ(sorted(), (std::vector<UIType>{UIType::Screen, UIType::AdMiniGameScreen}));
  EXPECT_FALSE(ui->IsLockUIClock(UIType::AdMiniGameScreen));
  // The cast picks the raycaster overload; a null raycaster counts as not locked.
  EXPECT_FALSE(ui->IsLockUIClock(static_cast<const QZGraphicRaycaster*>(nullptr)));
  // The scene lock taken above is still on, which is what makes this true.
  EXPECT_EQ(Try("return ui:IsLockUIClock(Kestrin.Runtime.UIType.Scene)"), "ok true");
}

TEST_F(UIComponentTest, AFloatLayerColliderOverASceneUIEmptiesEveryResult) {
  Open("Screen", false, 0, UIType::Scene);
  EXPECT_EQ(HitTypes().size(), 1u);
  // The mask is looked up by layer name, so this spelling has to match the one the raycaster uses.
  engine().application().layers().SetName(8, "FloateLayer");
  EXPECT_EQ(QZGraphicRaycaster::FloatLayerMask(), 1u << 8);
  engine::GameObject* floating = world().CreateObject("Floating");
  floating->transform()->SetPosition({960, 540, 0});
  // The 20 x 20 box is centred on the pointer. Once it is on the float layer, even the scene
  // screen beneath drops out of the results.
  floating->AddComponent<engine::BoxCollider2D>()->size = {20, 20};
  floating->SetLayer(8);
  EXPECT_TRUE(HitTypes().empty());
  // The box now spans 90 to 110 on both axes and misses the pointer, so the screen is hit again.
  floating->transform()->SetPosition({100, 100, 0});
  EXPECT_EQ(HitTypes().size(), 1u);
  // With no layer of that name the mask becomes bit 31, not zero.
  engine().application().layers().SetName(8, "");
  EXPECT_EQ(QZGraphicRaycaster::FloatLayerMask(), 1u << 31);
}

class MainFontTest : public testing::UITest {
 protected:
  MainFontTest() {
    // These bundles must be added before BootUI, which writes the manifest and loads it. AssetName
    // holds a comma-separated list, and "missing" has no asset in the Japanese bundle.
    bundles.Add("Assets/Game/Jsons", {{"LocalizationFonts", engine::AssetKind::Text, R"({
      "English": {"ABPath": "Assets/Fonts/En", "AssetName": "a,b"},
      "Japanese": {"ABPath": "Assets/Fonts/Ja", "AssetName": "c,missing"},
      "French": {"ABPath": "Assets/Fonts/Fr", "AssetName": ""}
    })"}});
    bundles.Add("Assets/Fonts/En", {{"a", engine::AssetKind::Font, ""}, {"b", engine::AssetKind::Font, ""}});
    bundles.Add("Assets/Fonts/Ja", {{"c", engine::AssetKind::Font, ""}});
    BootUI();
    localization = runtime::KestrinComponentsGroup::Find<LocalizationComponent>();
    localization->Init();
  }
  std::vector<std::string> Fallbacks() {
    std::vector<std::string> names;
    // Fallback entries that are not data assets are left out of the names.
    for (const auto& font : engine().application().defaultFont().fallbackFontTable)
      if (auto* data = dynamic_cast<engine::DataAsset*>(font.Get())) names.push_back(data->name());
    return names;
  }
  int Holders(const std::string& key) {
    // The key is the bundle path, a slash and the asset name. An asset absent from the loaded list
    // counts as having no holders.
    const auto* entry = asset->GetAssetLoadManager()->LoadedList().Find(key);
    return entry ? (*entry)->RefCount : 0;
  }
  LocalizationComponent* localization = nullptr;
};

TEST_F(MainFontTest, TheLanguagesFontsBecomeTheFallbacksAndTheOldOnesAreGivenBack) {
  using Language = Definitions::Language;
  localization->SetLanguage(Language::English);
  ui->LoadMainFont();
  EXPECT_EQ(Fallbacks(), (std::vector<std::string>{"a", "b"}));
  localization->SetLanguage(Language::Japanese);
  ui->LoadMainFont();
  EXPECT_EQ(Fallbacks(), (std::vector<std::string>{"c"}));  // a name that does not load is skipped
  localization->SetLanguage(Language::English);
  ui->LoadMainFont();
  EXPECT_EQ(Fallbacks(), (std::vector<std::string>{"a", "b"}));
  // The English fonts were loaded twice, yet one hold remains, because the switch to Japanese gave
  // the first one back.
  EXPECT_EQ(Holders("Assets/Fonts/En/a"), 1);
  EXPECT_EQ(Holders("Assets/Fonts/Ja/c"), 0);
  // Font data without names keeps the list.
  localization->SetLanguage(Language::French);
  ui->LoadMainFont();
  EXPECT_EQ(Fallbacks(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace kestrin::runtime
