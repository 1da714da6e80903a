/*
 * Checks how the language is chosen, stored and switched, and how font data and texts are loaded
 * from JSON assets and looked up. Tests pack their JSON files and boot the components through
 * StartWith, then call Init themselves, which leaves room to set a stored preference in between.
 * Two languages are tracked: the one shown and the one wanted, which differ while the wanted
 * language's bundle group is absent. Texts come in two kinds, default texts read from assets and
 * tables handed over by the scripts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "runtime/core/kestrin_exception.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/presentation/localization/localization_component.h"
#include "runtime/presentation/localization/localization_manager.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "tests/runtime/resources/assets/asset_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using Language = Definitions::Language;
using Device = engine::SystemLanguage;

constexpr const char* kJsons = "Assets/Game/Jsons";

// English always present, Portuguese present, Japanese in the group "ja".
constexpr const char* kFonts = R"({
  "English": {"ABPath": "Assets/Fonts/En", "AssetName": "Main,Fallback", "BundleGroupKey": ""},
  "PortuguesePortugal": {"ABPath": "Assets/Fonts/Pt", "AssetName": "Main"},
  "Japanese": {"ABPath": "Assets/Fonts/Ja", "AssetName": "Main", "BundleGroupKey": "ja"},
  "Klingon": {"ABPath": "Assets/Fonts/Tlh"}
})";

// Reports a group as present once a test has put its key into the set, which stands for a finished
// download.
class GroupsStandIn : public BundleGroupManager {
 public:
  bool Check(const std::string& groupKey) const override { return present.contains(groupKey); }
  std::set<std::string> present;
};

class LocalizationTest : public testing::AssetTest {
 protected:
  // Packs the files, then boots launcher, assets, preferences, hot update and localisation.
  void StartWith(const std::string& fonts, std::vector<testing::BundleFolder::Asset> more = {}) {
    more.push_back({"LocalizationFonts", engine::AssetKind::Text, fonts});
    // The bundle has to be packed before Start boots the asset side that reads it.
    folder.Add(kJsons, more);
    Start();
    persist = root->AddComponent<PersistComponent>();
    auto* hotfix = root->AddComponent<HotfixComponent>();
    auto standIn = std::make_unique<GroupsStandIn>();
    // Ownership moves to the hot-update component on the next line; the raw pointer lets a test
    // change the set later and is valid only while that component holds the manager.
    groups = standIn.get();
    hotfix->SetGroupManager(std::move(standIn));
    // Added last, after the asset, preference and hot-update components. Init is left to the
    // tests.
    localization = root->AddComponent<LocalizationComponent>();
  }
  // Reads the preference itself rather than asking the localisation component, so it shows what
  // the next start would find.
  std::optional<std::string> Stored() {
    return persist->GetString(PersistWayType::PlayerPrefs, "CommonInfos", "Language");
  }

  PersistComponent* persist = nullptr;
  GroupsStandIn* groups = nullptr;
  LocalizationComponent* localization = nullptr;
};

struct StartCase {
  const char* name;
  Device device;
  // With nullopt nothing is written, as on a first start.
  std::optional<std::string> stored;
  Language expected;
};

class StartLanguageTest : public LocalizationTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartLanguageTest, FollowsTheStoredSettingThenTheDeviceWhenItHasFonts) {
  engine().application().device().language = GetParam().device;
  StartWith(kFonts);
  // The preference must be written after StartWith, which creates the component, and before Init,
  // which reads it.
  if (GetParam().stored) persist->SetString(PersistWayType::PlayerPrefs, "CommonInfos", "Language", *GetParam().stored);
  localization->Init();
  EXPECT_EQ(localization->Language(), GetParam().expected);
  // The chosen language is written back even when it came from the device or from the fallback to
  // English.
  EXPECT_EQ(Stored(), Definitions::LanguageName(GetParam().expected));
}

// The last two cases differ: "Elvish" names no language, so the device decides and gives
// Portuguese, while "Unspecified" is a known name and leads to English without asking the device.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartLanguageTest,
    ::testing::Values(StartCase{"DeviceEnglish", Device::English, std::nullopt, Language::English},
                      StartCase{"PortugueseWithFonts", Device::Portuguese, std::nullopt, Language::PortuguesePortugal},
                      StartCase{"DeviceWithoutFonts", Device::French, std::nullopt, Language::English},
                      StartCase{"UnknownDevice", Device::Unknown, std::nullopt, Language::English},
                      StartCase{"StoredOverDevice", Device::Portuguese, "English", Language::English},
                      StartCase{"StoredNameOfNoLanguage", Device::Portuguese, "Elvish", Language::PortuguesePortugal},
                      StartCase{"StoredUnspecified", Device::Portuguese, "Unspecified", Language::English}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocalizationTest, PortugueseWithoutFontDataStartsInEnglish) {
  engine().application().device().language = Device::Portuguese;
  StartWith(R"({"English": {"ABPath": "Assets/Fonts/En", "AssetName": "Main"}})");
  localization->Init();
  EXPECT_EQ(localization->Language(), Language::English);
  // The device's language is still reported as it is, although the lack of fonts made English the
  // start language.
  EXPECT_EQ(localization->SystemLanguage(), Language::PortuguesePortugal);
}

TEST_F(LocalizationTest, LanguageInAMissingGroupIsWantedWhileEnglishShows) {
  StartWith(kFonts, {{"LocalizationDefaultEnglish", engine::AssetKind::Text, R"({"Hello": "Hello"})"},
                     {"LocalizationDefaultJapanese", engine::AssetKind::Text, R"({"Hello": "こんにちは"})"}});
  localization->Init();
  localization->SetLanguage(Language::Japanese);
  EXPECT_EQ(localization->Language(), Language::English);
  EXPECT_EQ(localization->WantedLanguage(), Language::Japanese);
  // The wanted language is stored, not the one shown, so the choice survives a restart before its
  // group arrives.
  EXPECT_EQ(Stored(), "Japanese");
  EXPECT_EQ(localization->GetDefaultData("Hello"), "Hello");
  std::string group;
  EXPECT_FALSE(localization->CheckLocalizationAssets(&group));
  EXPECT_EQ(group, "ja");

  localization->Init();  // the next start reads "Japanese" back and still shows English
  EXPECT_EQ(localization->Language(), Language::English);
  EXPECT_EQ(localization->WantedLanguage(), Language::Japanese);

  groups->present.insert("ja");  // downloaded
  EXPECT_TRUE(localization->CheckLocalizationAssets(&group));
  // The group is present now, and this call makes the wanted language the one shown, so default
  // texts come from the Japanese file from here on.
  localization->OnLocalizationAssetsLoaded();
  EXPECT_EQ(localization->Language(), Language::Japanese);
  EXPECT_EQ(localization->GetDefaultData("Hello"), "こんにちは");
  EXPECT_TRUE(localization->CheckLocalizationAssets(&group));
  // A successful check empties the string that held "ja" before, so callers don't see a stale
  // group name.
  EXPECT_EQ(group, "");
}

TEST_F(LocalizationTest, UnspecifiedAndLanguagesWithoutFontsStoreEnglish) {
  StartWith(kFonts);
  localization->Init();
  // Neither has an entry in the font file. Unlike Japanese, whose entry exists but whose group is
  // absent, they aren't remembered as wanted.
  for (Language language : {Language::Unspecified, Language::German}) {
    localization->SetLanguage(language);
    EXPECT_EQ(localization->Language(), Language::English);
    EXPECT_EQ(localization->WantedLanguage(), Language::English);
    EXPECT_EQ(Stored(), "English");
  }
  localization->SetLanguageId(200);  // names no language
  EXPECT_EQ(localization->Language(), Language::English);
}

TEST_F(LocalizationTest, DefaultTextsKeepTheFirstValueAndTakeTheTextOfEveryValue) {
  StartWith(kFonts, {{"LocalizationDefaultEnglish", engine::AssetKind::Text,
                      R"({"Title": "first", "Title": "second", "Empty": null, "Flag": true, "Count": 12,
                          "List": [1, "a"]})"}});
  localization->Init();
  // "Title" occurs twice in the file and the first value wins. Other kinds become text: null turns
  // empty, true and 12 their JSON form, and the list compact JSON without the space.
  EXPECT_EQ(localization->GetDefaultData("Title"), "first");
  EXPECT_EQ(localization->GetDefaultData("Empty"), "");
  EXPECT_EQ(localization->GetDefaultData("Flag"), "true");
  EXPECT_EQ(localization->GetDefaultData("Count"), "12");
  EXPECT_EQ(localization->GetDefaultData("List"), R"([1,"a"])");
  EXPECT_EQ(localization->GetDefaultData("Missing"), std::nullopt);
  // Neither adding the key again nor reloading the file replaces a text that is already there.
  localization->AddDefaultData("Title", "replaced?");
  localization->LoadDefaultDatas();
  EXPECT_EQ(localization->GetDefaultData("Title"), "first");
  // The result tells whether the key was there, so the second removal gives false.
  EXPECT_TRUE(localization->RemoveDefaultData("Title"));
  EXPECT_FALSE(localization->RemoveDefaultData("Title"));
  try {
    localization->GetDefaultData("");
    ADD_FAILURE() << "an empty key is refused";
  } catch (const KestrinException& e) {
    EXPECT_STREQ(e.what(), "keyName 无效。");
  }
  EXPECT_TRUE(cache().LoadedList().empty());  // every file released at once
}

TEST_F(LocalizationTest, GetDefaultDataBeforeInitNamesTheLanguage) {
  StartWith(kFonts);
  // StartWith has not called Init, so no language is set and the lookup throws instead of
  // returning nullopt.
  try {
    localization->GetDefaultData("Title");
    ADD_FAILURE() << "no language before Init";
  } catch (const KestrinException& e) {
    EXPECT_STREQ(e.what(), "language 无效。");
  }
}

class DamagedFileTest : public LocalizationTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedFileTest, IsLoggedAndChangesNothing) {
  StartWith(kFonts, {{"Damaged", engine::AssetKind::Text, GetParam()}});
  localization->Init();
  LocalizationManager& manager = localization->Manager();
  // This text is in place before the damaged file is read, to show that a failed load doesn't
  // clear what was loaded earlier.
  manager.AddDefaultData(Language::English, "Kept", "yes");
  log().Clear();
  // The same damaged file goes through both loaders, for fonts and for default texts.
  manager.LoadFontDatas(kJsons, "Damaged");
  manager.LoadDefaultDatas(Language::English, kJsons, "Damaged");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "本地化资源Assets/Game/Jsons/Damaged不是有效的JSON对象。"));
  EXPECT_EQ(manager.GetFontData(Language::English)->abPath, "Assets/Fonts/En");
  // In one case a valid German entry precedes the bad English one. It must not be taken over, so a
  // font file applies as a whole or not at all.
  EXPECT_FALSE(manager.HasFontData(Language::German));
  EXPECT_EQ(manager.GetDefaultData(Language::English, "Kept"), "yes");
  EXPECT_TRUE(cache().LoadedList().empty());
}

// The inputs are a truncated object, plain text, an array at the top level, a member that is no
// object, and bytes that aren't valid UTF-8.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         ::testing::Values(R"({"German": {"ABPath": "x"})", "not json", R"(["German"])",
                                           R"({"German": {"ABPath": "x"}, "English": "flat"})", "\xff\xfe"));

TEST_F(LocalizationTest, FontDataOfTheFirstLoadStaysAndMissingMembersReadEmpty) {
  StartWith(kFonts, {{"MoreFonts", engine::AssetKind::Text, R"({"English": {"ABPath": "other"}, "German": {}})"}});
  LocalizationManager& manager = localization->Manager();
  // Font data can be loaded without Init; the second file then meets an existing English entry,
  // which stays.
  localization->LoadFontDatas();
  manager.LoadFontDatas(kJsons, "MoreFonts");
  EXPECT_EQ(manager.GetFontData(Language::English)->abPath, "Assets/Fonts/En");
  EXPECT_EQ(manager.GetFontData(Language::English)->assetName, "Main,Fallback");
  EXPECT_EQ(manager.GetFontData(Language::PortuguesePortugal)->bundleGroupKey, "");
  // An empty object still counts as font data, with every member reading as an empty string. The
  // assertion guards the dereference that follows.
  ASSERT_TRUE(manager.HasFontData(Language::German));
  EXPECT_EQ(manager.GetFontData(Language::German)->abPath, "");
  EXPECT_FALSE(manager.HasFontData(Language::Unspecified));
}

TEST_F(LocalizationTest, LuaTextsAnswerEmptyWhenMissingAndCountLanguages) {
  StartWith(kFonts);
  LocalizationManager& manager = localization->Manager();
  manager.LoadLocalizationDatas(Language::English, {{"Play", "Play"}, {"None", ""}});
  EXPECT_EQ(manager.GetLocalizationDatas(Language::English, "Play"), "Play");
  EXPECT_EQ(manager.GetLocalizationDatas(Language::English, "Missing"), "");
  EXPECT_EQ(manager.GetLocalizationDatas(Language::French, "Play"), "");
  // A stored empty text counts as no data, although looking it up gives the same empty string as a
  // missing key.
  EXPECT_FALSE(manager.HasLocalizationData(Language::English, "None"));
  EXPECT_FALSE(manager.IsHasLocalizationData());  // one language is not enough
  manager.LoadLocalizationDatas(Language::French, {{"Play", "Jouer"}});
  EXPECT_TRUE(manager.IsHasLocalizationData());
  manager.LoadLocalizationDatas(Language::English, {});  // replaces the earlier table
  EXPECT_FALSE(manager.HasLocalizationData(Language::English, "Play"));
  manager.ClearLocalizationData();
  EXPECT_FALSE(manager.IsHasLocalizationData());
}

TEST_F(LocalizationTest, ManagerWithoutTheAssetFacadeIsInert) {
  // The root gets a launcher but no asset component, so the manager logs the error in its
  // constructor and stays usable without crashing.
  root = world().CreateObject("Kestrin");
  root->AddComponent<LauncherComponent>();
  LocalizationManager manager;
  EXPECT_TRUE(log().Contains(LogChannel::Error, "Asset Component 无效。"));
  manager.LoadFontDatas(kJsons, "LocalizationFonts");
  // Even adding a text by hand, which needs no file, is ignored in this state.
  manager.AddDefaultData(Language::English, "Key", "text");
  EXPECT_FALSE(manager.HasDefaultData(Language::English, "Key"));
  EXPECT_FALSE(manager.HasFontData(Language::English));
}

}  // namespace
}  // namespace kestrin::runtime
