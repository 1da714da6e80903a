// The script loaders: the patch bundle over the base script bundles, module keys,
// duplicates, unscrambling, and damaged or refused input.

#include <filesystem>
#include <fstream>

#include "runtime/core/components/launcher_component.h"
#include "runtime/lua/lua_script_index.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/bundles/ab_load_manager.h"
#include "tests/runtime/lua/lua_host_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class LuaLoaderTest : public testing::LuaHostTest {
 protected:
  // The scene boots before a single script bundle has been written. Tests add their bundles
  // afterwards and the first lookup still finds them, so the base bundles must not be indexed
  // while booting.
  LuaLoaderTest() { BootHost(); }

  // The base and the patch each hold `shop`, telling which one answered.
  void WriteShops() {
    // The base asset lies in a folder and the patch asset does not, yet both reduce to the key
    // "shop", so the two compete for the same module.
    AddScripts(kLogics, {{"ui/shop.lua.bytes", "return 'base shop'"}});
    AddScripts(kPatch, {{"shop.lua.bytes", "return 'patch shop'"}}, /*saved=*/true);
  }
};

TEST(LuaScriptKeyTest, KeyIsTheLastElementWithoutItsEnding) {
  EXPECT_EQ(ScriptKeyOf("ui/shop.lua.bytes"), "shop");
  EXPECT_EQ(ScriptKeyOf("shop.lua.bytes"), "shop");
  EXPECT_EQ(ScriptKeyOf("a/b/c/x.lua.bytes"), "x");
  // The ending ".lua.bytes" has 10 characters. A name of exactly that length leaves an empty key,
  // whereas "ui/a.lua" with its 8 characters yields no key at all.
  EXPECT_EQ(ScriptKeyOf(".lua.bytes"), "");
  EXPECT_EQ(ScriptKeyOf("ui/a.lua"), std::nullopt);  // too short for the ending: never read out of range
  EXPECT_EQ(ScriptKeyOf(""), std::nullopt);
  // Only the case is folded here; folders stay, unlike in ScriptKeyOf.
  EXPECT_EQ(LowerScriptName("UI/Shop"), "ui/shop");
  EXPECT_EQ(LowerScriptName("Ä"), "Ä");  // bytes outside ASCII are kept
}

// ---- patch over base ----

enum class Patch { Listed, Missing, EditorMode, Unlisted, OtherMD5, NoConfiguration, EmptyMD5 };

// One state of the patch file and of the local configuration, with the text that require must then
// return.
struct ShopCase {
  const char* name;
  Patch patch;
  const char* expected;
  const char* errorLine;  // fragment of the engine's error log, or null for none
};

class LuaShopTest : public LuaLoaderTest, public ::testing::WithParamInterface<ShopCase> {};

// WriteShops comes first in each case, because the steps after it remove, hash or list a patch
// file that must already exist.
TEST_P(LuaShopTest, RequireShopTakesThePatchOnlyWhenItIsTheListedFile) {
  const ShopCase& c = GetParam();
  WriteShops();
  // The configuration stays empty here too, yet no error is expected: an absent patch file is
  // passed over silently before its listing matters.
  if (c.patch == Patch::Missing) std::filesystem::remove(PatchFile());
  // Editor mode also gets a correctly listed patch, so the mode alone can be the reason that the
  // base answers.
  if (c.patch == Patch::Listed || c.patch == Patch::EditorMode) ListPatchWithItsMD5();
  if (c.patch == Patch::EditorMode) KestrinComponentsGroup::Find<LauncherComponent>()->SetEditorResourceMode(true);
  if (c.patch == Patch::Unlisted) configuration->config = AssetBundleConfig{};
  // The value has the length of an MD5 text but differs from the file's, so this case gets past
  // the listing check and fails at the comparison.
  if (c.patch == Patch::OtherMD5) ListPatch(std::string(32, 'A'));
  if (c.patch == Patch::EmptyMD5) ListPatch("");
  // Lines logged while booting must not reach the check for an empty error list below.
  log().Clear();
  EXPECT_EQ(Require("shop"), c.expected);
  if (c.errorLine)
    EXPECT_TRUE(log().Contains(LogChannel::Error, c.errorLine)) << c.name;
  else
    EXPECT_TRUE(Errors().empty()) << c.name;
  // The upper-case name shows that HasPatchFile folds case as require does. It must be true
  // exactly in the case where the patch answered.
  EXPECT_EQ(lua->HasPatchFile("SHOP"), std::string(c.expected) == "patch shop");
}

// The lambda turns each name into the test's suffix, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LuaShopTest,
    ::testing::Values(ShopCase{"Listed", Patch::Listed, "patch shop", nullptr},
                      ShopCase{"NoPatchFile", Patch::Missing, "base shop", nullptr},
                      ShopCase{"EditorResourceMode", Patch::EditorMode, "base shop", nullptr},
                      ShopCase{"Unlisted", Patch::Unlisted, "base shop", "Lua补丁包未列入本地资源配置"},
                      ShopCase{"EmptyMD5", Patch::EmptyMD5, "base shop", "Lua补丁包未列入本地资源配置"},
                      ShopCase{"NoConfiguration", Patch::NoConfiguration, "base shop", "Lua补丁包未列入本地资源配置"},
                      ShopCase{"OtherMD5", Patch::OtherMD5, "base shop", "Lua补丁包MD5校验失败"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LuaLoaderTest, BuiltInPatchIsNeverSearched) {
  AddScripts(kLogics, {{"shop.lua.bytes", "return 'base shop'"}});
  AddScripts(kPatch, {{"shop.lua.bytes", "return 'patch shop'"}});  // built-in folder
  EXPECT_EQ(Require("shop"), "base shop");
  // Either outcome is accepted: the patch was never tried, or it was tried and left no bundle.
  EXPECT_FALSE(lua->PatchOpened() && lua->PatchBundle());
}

TEST_F(LuaLoaderTest, DamagedPatchFallsBackToTheBase) {
  AddScripts(kLogics, {{"shop.lua.bytes", "return 'base shop'"}});
  // The listed MD5 is taken from the damaged file itself, so the checksum matches and the failure
  // comes only when the bundle is opened.
  testing::WriteFile(PatchFile(), "not a bundle");
  ListPatchWithItsMD5();
  EXPECT_EQ(Require("shop"), "base shop");
  EXPECT_EQ(lua->PatchBundle(), nullptr);
  EXPECT_TRUE(lua->PatchIndex().empty());
}

TEST_F(LuaLoaderTest, UnloadPatchLuaBundleClosesItAndForgetsItsScripts) {
  WriteShops();
  ListPatchWithItsMD5();
  EXPECT_EQ(Require("shop"), "patch shop");
  // The Ref does not keep the bundle alive; it turns false once the bundle is unloaded, which is
  // what the check below relies on.
  engine::Ref<engine::AssetBundle> patch = lua->PatchBundle();
  lua->UnloadPatchLuaBundle();
  EXPECT_FALSE(patch);
  EXPECT_FALSE(lua->HasPatchFile("shop"));
  // Lua caches module results in package.loaded. Without clearing the entry, require would return
  // "patch shop" again and never ask the loaders.
  RunLua("package.loaded.shop = nil");
  EXPECT_EQ(Require("shop"), "base shop");
}

// ---- module keys ----

TEST_F(LuaLoaderTest, LookupLowerCasesAndKeysHaveNoFolders) {
  // The asset is keyed "shop". A required name is only lower-cased, not cut down to its last
  // element, so "ui/shop" matches no key.
  AddScripts(kLogics, {{"ui/shop.lua.bytes", "return 'shop'"}});
  EXPECT_EQ(Require("Shop"), "shop");
  EXPECT_THAT(Require("ui/shop"), StartsWith("error: "));
}

TEST_F(LuaLoaderTest, AssetNamesInUpperCaseAreKeyedInLowerCase) {
  // Both names fold to "shop", so the second is a duplicate. The first keeps the key, and the
  // error quotes the asset name in its original case.
  AddScripts(kLogics, {{"UI/Shop.lua.bytes", "return 'shop'"}, {"UI/SHOP.lua.bytes", "return 'again'"}});
  EXPECT_EQ(Require("shop"), "shop");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "lua文件重名:UI/SHOP.lua.bytes"));
}

TEST_F(LuaLoaderTest, ModuleInNeitherBundleFailsEvenBesideAFileOfThatName) {
  AddScripts(kLogics, {{"shop.lua.bytes", "return 'shop'"}});
  // Lua's standard path searcher looks for "./?.lua", so it would find this file if it were still
  // installed.
  std::filesystem::path stray = std::filesystem::current_path() / "kestrin_stray_module.lua";
  testing::WriteFile(stray, "return 'from the working directory'");
  std::string answer = Require("kestrin_stray_module");
  std::filesystem::remove(stray);
  EXPECT_THAT(answer, StartsWith("error: "));
  EXPECT_THAT(answer, HasSubstr("kestrin_stray_module"));
  // preload, the patch loader and the base loader; nothing else.
  EXPECT_EQ(RunLua("return #package.searchers")[0].AsInteger(), 3);
}

// ---- duplicates and bad names ----

TEST_F(LuaLoaderTest, DuplicateInTheBaseStopsIndexingThere) {
  // Indexing follows the order of the assets: the first "util" is kept, the second stops
  // everything, and "later" is not reached.
  AddScripts(kLogics, {{"a/util.lua.bytes", "return 'first util'"},
                       {"b/util.lua.bytes", "return 'second util'"},
                       {"later.lua.bytes", "return 'later'"}});
  AddScripts(kFrameworks, {{"framework.lua.bytes", "return 'framework'"}});
  EXPECT_EQ(Require("util"), "first util");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "lua文件重名:b/util.lua.bytes"));
  // The rest of that bundle and the bundles after it stay unindexed for the run.
  EXPECT_THAT(Require("later"), StartsWith("error: "));
  EXPECT_THAT(Require("framework"), StartsWith("error: "));
  // Three lookups log the duplicate once, so a stopped indexing run is not started again by the
  // next require.
  EXPECT_EQ(log().Count(LogChannel::Error, "lua文件重名"), 1u);
}

TEST_F(LuaLoaderTest, DuplicateAcrossBaseBundlesIsADuplicateToo) {
  AddScripts(kLogics, {{"util.lua.bytes", "return 'logics util'"}});
  // Keys are shared by all base bundles, so "util" from the first bundle collides with "x/util"
  // here, and "y" behind it is lost.
  AddScripts(kFrameworks, {{"x/util.lua.bytes", "return 'framework util'"}, {"y.lua.bytes", "return 'y'"}});
  EXPECT_EQ(Require("util"), "logics util");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "lua文件重名:x/util.lua.bytes"));
  EXPECT_THAT(Require("y"), StartsWith("error: "));
}

// Unlike the base, which keeps what it indexed before the duplicate, the patch gives up even
// "shop", which stood ahead of the two "util" files.
TEST_F(LuaLoaderTest, DuplicateInThePatchDropsTheWholePatch) {
  AddScripts(kLogics, {{"shop.lua.bytes", "return 'base shop'"}});
  AddScripts(
      kPatch,
      {{"shop.lua.bytes", "return 'patch shop'"}, {"a/util.lua.bytes", "return 1"}, {"b/util.lua.bytes", "return 2"}},
      /*saved=*/true);
  ListPatchWithItsMD5();
  EXPECT_EQ(Require("shop"), "base shop");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "lua文件重名:b/util.lua.bytes"));
  EXPECT_TRUE(lua->PatchIndex().empty());
  EXPECT_EQ(lua->PatchBundle(), nullptr);
}

TEST_F(LuaLoaderTest, NameTooShortForAKeyFailsIndexingLikeADuplicate) {
  AddScripts(kLogics,
             {{"first.lua.bytes", "return 'first'"}, {"ui/a.lua", "return 'a'"}, {"after.lua.bytes", "return 1"}});
  EXPECT_EQ(Require("first"), "first");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "lua文件名无效:ui/a.lua"));
  EXPECT_THAT(Require("after"), StartsWith("error: "));
}

// ---- bytes ----

TEST_F(LuaLoaderTest, ScrambledScriptsOfEverySizeComeBackWhole) {
  // Trailing spaces pad the sources to 25 and 7 bytes without changing their meaning; the third is
  // empty.
  std::string s25 = "return 'twenty-five..!'  ", s7 = "x = 1  ", s0;
  ASSERT_EQ(s25.size(), 25u);
  ASSERT_EQ(s7.size(), 7u);
  AddScripts(kTables, {{"s25.lua.bytes", s25}, {"s7.lua.bytes", s7}, {"s0.lua.bytes", s0}});
  EXPECT_EQ(lua->CustomLuaLoader("s25"), s25);
  EXPECT_EQ(lua->CustomLuaLoader("s7"), s7);
  // An empty script is still a found script: the loader returns an empty string here, and nullopt
  // only for an unknown name as in the last check.
  EXPECT_EQ(lua->CustomLuaLoader("s0"), s0);
  // A chunk that returns nothing makes require store and return true, hence the text "true".
  EXPECT_EQ(Require("s0"), "true");
  EXPECT_EQ(Require("s25"), "twenty-five..!");
  // Loading again reads the asset afresh: the same bytes, not scrambled twice.
  RunLua("package.loaded.s25 = nil");
  EXPECT_EQ(Require("s25"), "twenty-five..!");
  EXPECT_EQ(lua->CustomLuaLoader("s25"), s25);
  EXPECT_EQ(lua->CustomLuaLoader("nothing"), std::nullopt);
}

TEST_F(LuaLoaderTest, TextAssetsAreUnloadedOnceTheirBytesAreTaken) {
  AddScripts(kLogics, {{"shop.lua.bytes", "return 'shop'"}});
  ASSERT_EQ(Require("shop"), "shop");
  const LuaScriptEntry& entry = lua->ScriptIndex().at("shop");
  ASSERT_TRUE(entry.bundle);
  EXPECT_TRUE(entry.encrypted);
  EXPECT_EQ(entry.assetName, "shop.lua.bytes");
  // This loads the text asset directly and watches it through a Ref. The loader then takes the
  // same asset from the bundle and unloads it, which turns the Ref false.
  engine::Ref<engine::Object> again = entry.bundle->LoadAsset(entry.assetName);
  lua->CustomLuaLoader("shop");
  EXPECT_FALSE(again);
}

// ---- bad scripts and bundles ----

TEST_F(LuaLoaderTest, ScriptErrorsNameTheModuleAndTheFrameworkGoesOn) {
  AddScripts(kLogics, {{"broken.lua.bytes", "return ("}, {"raises.lua.bytes", "\nerror('boom')"}});
  std::string broken = Require("broken");
  EXPECT_THAT(broken, HasSubstr("broken"));
  EXPECT_THAT(broken, HasSubstr("unexpected symbol"));
  std::string raises = Require("raises");
  EXPECT_THAT(raises, HasSubstr("raises:2: boom"));
  Frame(3);
  EXPECT_EQ(RunLua("return 1 + 1")[0].AsInteger(), 2);
}

TEST_F(LuaLoaderTest, DamagedBaseBundleLeavesTheOthersReadable) {
  // An unreadable bundle is skipped and indexing goes on with the next one, whereas a duplicate
  // key ends indexing altogether.
  bundles.WriteRaw(kLogics, "garbage, not an archive");
  AddScripts(kFrameworks, {{"framework.lua.bytes", "return 'framework'"}});
  EXPECT_EQ(Require("framework"), "framework");
  EXPECT_THAT(Require("shop"), StartsWith("error: "));
}

TEST_F(LuaLoaderTest, DestructionReleasesTheScriptBundles) {
  AddScripts(kLogics, {{"shop.lua.bytes", "return 'shop'"}});
  ASSERT_EQ(Require("shop"), "shop");
  ABLoadManager* loader = KestrinComponentsGroup::Find<AssetComponent>()->GetAssetLoadManager()->GetABLoadManager();
  const ABLoadManager::Record* record = loader->LoadedABList().Find(testing::BundleFolder::Name(kLogics));
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)->RefCount, 1);
  // This destroys the component behind the fixture's pointer, so `lua` must not be used after this
  // line.
  world().DestroyImmediate(lua);
  // Destruction drops the one reference the component held. The bundle is then queued in the
  // unload list, and its record is still readable at a count of 0.
  EXPECT_EQ((*record)->RefCount, 0);
  EXPECT_TRUE(loader->UnloadABList().Contains(testing::BundleFolder::Name(kLogics)));
}

}  // namespace
}  // namespace kestrin::runtime
