#include "runtime/resources/paths/path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/io/folders.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class PathTest : public testing::RuntimeTest {
 protected:
  PathTest() {
    Path::ResetCaches();
    config_ = engine::GameObject::Create("Config")->AddComponent<ConfigComponent>();
  }
  ~PathTest() override { Path::ResetCaches(); }

  // A key with its development and release values; the release value is read.
  void Configure(const std::string& key, const std::string& release) {
    config_->Manager().AddConfig(key, false, 0, 0, "develop-" + release);
    config_->Manager().AddConfig(key, false, 0, 0, release);
  }
  std::string Persistent() const { return dataFolder().generic_string(); }

  ConfigComponent* config_;
};

TEST_F(PathTest, CombineInsertsOneSeparatorAndLetsRootedPartsReplace) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"a", "b", "a/b"},
      {"a/", "b", "a/b"},
      {"a", "/b", "/b"},
      {"a\\b", "c\\d", "a/b/c/d"},
      {"", "b", "b"},
      {"a", "", "a"},
      {"B", "abc.dat", "B/abc.dat"},
      {"https://cdn.example/res/", "abc.dat", "https://cdn.example/res/abc.dat"},
  };
  for (const auto& [first, second, joined] : cases) EXPECT_EQ(Path::Combine(first, second), joined);
}

TEST_F(PathTest, LocalFoldersLieBelowTheEngineFolders) {
  EXPECT_EQ(Path::AB::GetRootDirectoryRelativePath(), "AssetBundles/Android");
  EXPECT_EQ(Path::AB::Persistent::GetRootDirectoryFullPath(), Persistent() + "/AssetBundles/Android");
  EXPECT_EQ(Path::AB::Persistent::GetVersionFileFullPath(), Persistent() + "/AssetBundles/Android/version.txt");
  EXPECT_EQ(Path::AB::Persistent::GetDownloadRootPath(), Persistent() + "/AssetBundles/Download");
  EXPECT_EQ(Path::AB::Persistent::GetFileFullPath("x.bundle"), Persistent() + "/AssetBundles/Android/x.bundle");
  EXPECT_EQ(Path::AB::Persistent::GetFileDownloadFullPath("temp_x"), Persistent() + "/AssetBundles/Download/temp_x");
  std::string data = engine().folders().DataPath();
  EXPECT_EQ(Path::AB::Streaming::GetRootDirectoryFullPath(), data + "!assets/AssetBundles/Android");
  EXPECT_EQ(Path::AB::Streaming::GetFileFullPath("x.bundle"), data + "!assets/AssetBundles/Android/x.bundle");
  EXPECT_EQ(Path::AB::Streaming::GetVersionFileFullPath(),
            engine().folders().StreamingAssetsPath() + "/AssetBundles/Android/version.txt");
  EXPECT_EQ(Path::FileFragment::GetRootDirectoryFullPath(), Persistent() + "/PersistFileFragments");
  EXPECT_EQ(Path::DownloadTexture::GetCacheFolderPath(), Persistent() + "/Textures");
  EXPECT_THAT(Path::SDK::FB::HeaderIcon::GetFileFullPath("42"), EndsWith("/FacebookHeaderIconFiles/fbhead_42.png"));
  EXPECT_EQ(Path::Prefab::GetFrameworkRootDirectoryFullPath(), data + "/Framework/Prefabs");
  EXPECT_EQ(Path::AB::ForServer::GetVersionFileFullPath(), data + "/../AssetBundles/Android/version.txt");

  // Computed once: a later platform name does not move the bundle root.
  Path::SetPlatformName("iOS");
  EXPECT_EQ(Path::AB::GetRootDirectoryRelativePath(), "AssetBundles/Android");
  EXPECT_EQ(Path::PlatformName(), "iOS");
}

TEST_F(PathTest, NamesThatCouldLeaveTheBundleFoldersAreRefused) {
  for (const char* name : {"/etc/passwd", "../x.bundle", "a/../../x", "..\\x", "\\abs", "a/.."}) {
    log().Clear();
    EXPECT_EQ(Path::AB::Persistent::GetFileFullPath(name), "") << name;
    EXPECT_EQ(Path::AB::Persistent::GetFileDownloadFullPath(name), "") << name;
    EXPECT_EQ(Path::AB::Streaming::GetFileFullPath(name), "") << name;
    EXPECT_TRUE(log().Contains(engine::LogChannel::Error, std::string("文件路径无效：") + name)) << name;
  }
  EXPECT_NE(Path::AB::Persistent::GetFileFullPath("a..b/x..bundle"), "");  // ".." only as a whole element
  // The system reads a path only up to a NUL: "..\0x" would name the folder above the root.
  for (std::string name : {std::string("..\0x", 4), std::string("a/..\0/x.bundle", 14)}) {
    EXPECT_EQ(Path::AB::Persistent::GetFileFullPath(name), "");
    EXPECT_EQ(Path::AB::Persistent::GetFileDownloadFullPath(name), "");
    EXPECT_EQ(Path::AB::Streaming::GetFileFullPath(name), "");
  }
  for (const char* id : {"../1", "a/b", "", "x y"}) {
    std::string path = Path::SDK::FB::HeaderIcon::GetFileFullPath(id);
    if (std::string(id).empty())
      EXPECT_THAT(path, EndsWith("/fbhead_.png"));
    else
      EXPECT_EQ(path, "") << id;
  }
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "Facebook用户ID无效：../1"));
}

TEST_F(PathTest, WithoutAnnouncedAddressHotfixBaseIsTheStoresConfiguration) {
  Configure("HotfixUrlAndroid", "https://res.example/android");
  EXPECT_EQ(Path::AB::Uri::GetHotfixBaseUri(), "https://res.example/android");
  EXPECT_EQ(Path::AB::Uri::GetAssetFileUri("x.bundle", "1.0.3"), "https://res.example/android/x.bundle");
}

TEST_F(PathTest, RemoteBundlesAreNamedByDigestDirectlyUnderTheBase) {
  AssetBundleConfig::BundleInfo bundle;
  bundle.md5 = "abc";
  bundle.fileName = "ignored.bundle";
  for (const char* base : {"B", "B/"}) {
    config_->Manager().RemoveConfig("HotfixUrlAndroid");
    Configure("HotfixUrlAndroid", base);
    EXPECT_EQ(Path::AB::Uri::GetAssetFileUri(bundle, "1.0.7"), "B/abc.dat") << base;
  }
}

TEST_F(PathTest, MissingAddressKeysRaiseTheConfigurationsError) {
  EXPECT_THROW(Path::AB::Uri::GetHotfixBaseUri(), KestrinException);
  EXPECT_THROW(Path::AppDownload::Uri::GetStoreUri(), KestrinException);
  Configure("StoreUrlAndroid", "market://details?id=demo");
  EXPECT_EQ(Path::AppDownload::Uri::GetStoreUri(), "market://details?id=demo");
}

TEST_F(PathTest, LuaScriptRootFollowsTheLaunchersCompiledMode) {
  EXPECT_FALSE(Path::LuaScript::LuacMode());  // no launcher
  auto* launcher = engine::GameObject::Create("Launcher")->AddComponent<LauncherComponent>();
  launcher->SetLuacMode(false);
  EXPECT_EQ(Path::LuaScript::GetRootDirectoryRelativePath(false), "Assets/LuaScripts");
  launcher->SetLuacMode(true);
  EXPECT_EQ(Path::LuaScript::GetRootDirectoryRelativePath(false), "Assets/LuacScripts");
  EXPECT_EQ(Path::LuaScript::GetRootDirectoryRelativePath(true), "Assets/LuaScripts");
  EXPECT_EQ(Path::LuaScript::GetRootDirectoryFullPath(false), engine().folders().DataPath() + "/LuacScripts");
}

TEST_F(PathTest, LuaSeesTheCatalogueNamingAndConfiguration) {
  engine::lua::State lua;
  BindRuntime(lua);
  Configure("HotfixUrlAndroid", "B");
  auto config =
      std::make_shared<AssetBundleConfig>(*AssetBundleConfig::FromJson(R"({"appVersion": "1.2", "resVersion": 3,
      "allGroups": ["c"], "bundles": {"a.bundle": {"name": "a.bundle", "md5": "0123456789ABCDEF0123456789ABCDEF",
      "fileName": "_.bundle", "size": 9}}})"));
  engine::lua::Stack<std::shared_ptr<AssetBundleConfig>>::Push(lua.L(), config);
  lua_setglobal(lua.L(), "config");
  auto results = lua.DoString(R"(
    local R = Kestrin.Runtime
    local info = config.bundles["a.bundle"]
    return R.AssetBundleNameUtil.BundleNameEncode("abc" .. R.AssetBundleNameUtil.BundleExtName),
           R.AssetBundleNameUtil.GetBundleGroupName("assets@game2@cards.bundle"),
           R.Path.AB.Persistent.GetFileFullPath("../x"),
           R.Path.AB.Uri.GetAssetFileUri(info, config.version),
           R.Path.AB.Uri.GetAssetFileUri("f.bundle", "1"),
           R.Path.AB.Uri.GetHotfixBaseUri,
           config:IsExistGroup("c"), info.size, R.Path.PlatformName, R.Path.LuaScript.LuacSpriptsPath
  )");
  ASSERT_EQ(results.size(), 10u);
  EXPECT_EQ(results[0].AsString(), "_-9.bundle");
  EXPECT_EQ(results[1].AsString(), "cards");
  EXPECT_EQ(results[2].AsString(), "");
  EXPECT_EQ(results[3].AsString(), "B/0123456789ABCDEF0123456789ABCDEF.dat");
  EXPECT_EQ(results[4].AsString(), "B/f.bundle");
  EXPECT_EQ(results[5].AsString(), "B");
  EXPECT_TRUE(results[6].AsBool());
  EXPECT_EQ(results[7].AsInteger(), 9);
  EXPECT_EQ(results[8].AsString(), "Android");
  EXPECT_EQ(results[9].AsString(), "Assets/LuacScripts");
  EXPECT_THROW(lua.DoString("Kestrin.Runtime.Path.AB.Uri.GetAssetFileUri(nil, '1')"), engine::lua::LuaError);
}

}  // namespace
}  // namespace kestrin::runtime
