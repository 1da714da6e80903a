// What the scripts see of localisation: the component's Lua surface, the relate callback
// once the entry script has bound it, and the shared manager's Lua texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/presentation/localization/localization_component.h"
#include "runtime/resources/assets/asset_component.h"
#include "tests/runtime/lua/lua_host_fixture.h"

namespace kestrin::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// No on-demand bundle group is on the device.
class NoGroups : public BundleGroupManager {
 public:
  // Every group counts as absent, so a language whose fonts name a group, here Japanese with "ja",
  // can be wanted but not shown.
  bool Check(const std::string&) const override { return false; }
};

class LocalizationLuaTest : public testing::LuaHostTest {
 protected:
  LocalizationLuaTest() {
    bundles.Add("Assets/Game/Jsons",
                {{"LocalizationFonts", engine::AssetKind::Text,
                  R"({"English": {"ABPath": "Assets/Fonts", "AssetName": "Main"},
                      "Japanese": {"ABPath": "Assets/Fonts/Ja", "AssetName": "Main", "BundleGroupKey": "ja"}})"},
                 {"LocalizationDefaultEnglish", engine::AssetKind::Text, R"({"Hello": "Hello"})"}});
    nlohmann::json components = AllComponents();
    components.push_back({{"type", "Kestrin.Runtime.PersistComponent"}});
    components.push_back({{"type", "Kestrin.Runtime.LocalizationComponent"}});
    BootHost(components);
    // The extra line binds the component to a Lua global, which the snippets passed to RunLua use
    // once the entry script has run.
    AddEntry("localization = Kestrin.Runtime.KestrinComponentsGroup.GetComponent('LocalizationComponent')");
    // The manifest is written after the font and entry bundles have been added, and loaded only
    // once the asset component exists.
    bundles.WriteManifest();
    KestrinComponentsGroup::Find<AssetComponent>()->LoadManifest();
    KestrinComponentsGroup::Find<HotfixComponent>()->SetGroupManager(std::make_unique<NoGroups>());
    localization = KestrinComponentsGroup::Find<LocalizationComponent>();
  }
  // Gives the first returned value only, as text; snippets join several results into one string.
  std::string Text(const std::string& code) { return RunLua(code)[0].ToDisplayString(); }

  LocalizationComponent* localization = nullptr;
};

TEST_F(LocalizationLuaTest, TheScriptsAreToldOfEveryLanguageSetOnceTheirCallbackIsBound) {
  localization->Init();  // before the entry script: nobody to tell
  lua->InitLuaLaunchings();
  // Binding the callback does not replay the earlier Init: the journal stays empty until the next
  // language is set.
  EXPECT_THAT(Journal(), IsEmpty());
  RunLua("localization:SetLanguage(Kestrin.Runtime.Definitions.Language.Japanese)");
  EXPECT_THAT(Journal(), ElementsAre("relate"));
  // English is still shown while the wanted language is already Japanese, whose number is 27.
  EXPECT_EQ(Text("return localization.LanguageName .. ' ' .. localization.WantedLanguage"), "English 27");
  EXPECT_EQ(Text("local ok, group = localization:CheckLocalizationAssets() return tostring(ok) .. ' ' .. group"),
            "false ja");
  EXPECT_EQ(Text("return localization:GetDefaultData('Hello')"), "Hello");
  EXPECT_EQ(Text("return tostring(localization:GetDefaultData('Missing'))"), "nil");
  EXPECT_EQ(Text("local path, names, group = localization:GetFontData(27) return path .. '|' .. names .. '|' .. group"),
            "Assets/Fonts/Ja|Main|ja");
}

TEST_F(LocalizationLuaTest, SharedManagerKeepsTheScriptsTexts) {
  lua->InitLuaLaunchings();
  // The manager is a shared instance, so the script clears it before and after to keep texts from
  // carrying over. The numeric key is accepted without an error, and the number under "Count"
  // reads back as an empty text, hence "[]". With one language loaded IsHasLocalizationData is
  // false; with the second it turns true.
  EXPECT_EQ(Text(R"(
    local manager = Kestrin.Runtime.LocalizationManager.Instance
    manager:ClearLocalizationData()
    manager:LoadLocalizationDatas(14, { Play = "Play", [1] = "not a key", Count = 3 })
    local one = manager:IsHasLocalizationData()
    manager:LoadLocalizationDatas(18, { Play = "Jouer" })
    local result = table.concat({ manager:GetLocalizationDatas(14, "Play"), "[" .. manager:GetLocalizationDatas(14, "Count") .. "]",
      tostring(one), tostring(manager:IsHasLocalizationData()), manager:GetLocalizationDatas(18, "Play") }, " ")
    manager:ClearLocalizationData()
    return result)"),
            "Play [] false true Jouer");
}

}  // namespace
}  // namespace kestrin::runtime
