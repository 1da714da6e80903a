// Where the mini runtime finds bundle files and scripts.
#include "mini_runtime/assets/mini_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/folders.h"
#include "engine/lua/lua.h"
#include "mini_runtime/mini_registry.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/mini_fixture.h"
#include "tests/support/temp_folder.h"

namespace kestrin::mini {
namespace {

// Both roots are read from the engine on each call, so the expected paths follow whatever folders
// the fixture has set up instead of fixed ones.
class MiniPathTest : public testing::MiniTest {
 protected:
  std::string Persistent() { return engine().folders().PersistentDataPath(); }
  std::string Data() { return engine().folders().DataPath(); }
};

TEST_F(MiniPathTest, BundleRootsAndFilesShareTheHostsFolders) {
  // With no argument the platform segment is Android; a name passed in replaces just that segment.
  EXPECT_EQ(MiniPath::AB::Persistent::GetRootDirectoryFullPath(), Persistent() + "/AssetBundles/Android");
  EXPECT_EQ(MiniPath::AB::Persistent::GetRootDirectoryFullPath("iOS"), Persistent() + "/AssetBundles/iOS");
  EXPECT_EQ(MiniPath::AB::Persistent::GetFileFullPath("a@b.bundle"), Persistent() + "/AssetBundles/Android/a@b.bundle");
  EXPECT_EQ(MiniPath::AB::Streaming::GetFileFullPath("a@b.bundle"), Data() + "!assets/AssetBundles/Android/a@b.bundle");
  EXPECT_EQ(MiniPath::AB::PersistentTmp::GetFileFullPath("x"), Persistent() + "/AssetBundles/Android/___Tmp___/x");
  // Version and number are joined by a dot into one folder name: "1.2.0" and 7 become 1.2.0.7.
  EXPECT_EQ(MiniPath::AB::ForServer::GetVersionFileFullPath("Android", "1.2.0", 7),
            Data() + "/../AssetBundles/Android/1.2.0.7/version.txt");
  // A bundle name must be one plain path component. Parent steps, either kind of slash, an
  // absolute path and the bare dot names are answered with an empty string and no error, so a
  // caller has to test for "" before using the result.
  for (const char* hostile : {"../x.bundle", "..\\x.bundle", "/etc/x.bundle", "sub/x.bundle", "..", "."})
    EXPECT_EQ(MiniPath::AB::Streaming::GetFileFullPath(hostile), "") << hostile;
}

TEST_F(MiniPathTest, EditorToolFoldersFollowTheirPatterns) {
  using P = MiniPath;
  // generic_string gives forward slashes on every platform, which the textual comparison needs.
  // The library log folder is the one row built on the working directory.
  std::string work = std::filesystem::current_path().generic_string();
  struct Case {
    std::string got, want;
  };
  // The comparison is by text, so "/../" has to stay unresolved in the results: a normalised path
  // to the same folder would fail. Relative forms start at "Assets/", while full forms start at
  // the data, persistent or working folder.
  const Case cases[] = {
      {P::Config::GetExcelFileFullPath(), Data() + "/../Docs/Designs/Excels/Configs/Configs.xlsm"},
      {P::Sound::GetExcelFileFullPath("Puzzle"),
       Data() + "/../Docs/Designs/Excels/GameGroups/Puzzle/Sounds/Sounds.xlsm"},
      {P::Font::GetRootDirectoryRelativePath("Puzzle"), "Assets/GameGroups/Puzzle/Fonts"},
      {P::PicsForAtlas::GetRootDirectoryFullPath("Puzzle"), Data() + "/GameGroups/Puzzle/Textures/PicsForAtlas"},
      {P::Prefab::GetFrameworkRootDirectoryRelativePath(), "Assets/Framework/Prefabs"},
      {P::Proto::Net::GetFrameworkLuaScriptDeclarationsDirectoryFullPath(),
       Data() + "/Framework/LuaScripts/NetCmds/Declarations"},
      {P::Proto::Save::GetLuaScriptRootDirectoryFullPath("Puzzle"),
       Data() + "/GameGroups/Puzzle/LuaScripts/SaveDatas/Protos"},
      {P::Debugger::GetLibraryLogsRootDirectoryFullPath(), work + "/Library/LogFiles"},
      {P::Project::GetRootDirectoryFullPath(), Data() + "/../"},
      {P::Tool::GetBMFontDirectoryFullPath(), Data() + "/../Tools/BMFont"},
      {P::Native::Android::GetSignatureDirectoryFullPath(), Data() + "/../Docs/Programs/Certificates/Android"},
      {P::Proto::Save::GetRootDirectoryFullPath("Puzzle"), Data() + "/../Docs/Programs/SaveProtos/GameGroups/Puzzle"},
      {P::Editor::ResDef::GetResDefLuaFullPath("Puzzle"),
       Data() + "/GameGroups/Puzzle/LuaScripts/Defines/MiniResDefs.lua.txt"},
      {P::Editor::ResDef::GetResDefExportWindowsSettingsFullPath("Puzzle"),
       Data() + "/../ProjectSettings/KestrinResDefExportSettings_Puzzle.json"},
      {P::SDK::FB::HeaderIcon::GetFileFullPath("42"), Persistent() + "/FacebookHeaderIconFiles/fbhead_42.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(MiniPathTest, TheSolutionFileIsFoundBelowTheProjectFolderOrIsEmpty) {
  // The search covers the folder above the data path, yet its answer is written as the data path
  // plus "/../", as in the other project paths.
  std::filesystem::path project = std::filesystem::path(Data()).parent_path();
  std::filesystem::create_directories(Data());
  // No solution file exists yet, so the answer is empty. The same call succeeds once the file is
  // written, which shows that an empty answer is not remembered.
  EXPECT_EQ(MiniPath::Project::GetVSProjectFileFullPath(), "");
  testing::WriteFile(project / "Tools/Game.sln", "");
  EXPECT_EQ(MiniPath::Project::GetVSProjectFileFullPath(), Data() + "/../Tools/Game.sln");
  std::filesystem::remove_all(project / "Tools");

  engine::lua::State lua;
  runtime::BindRuntime(lua);
  BindMiniRuntime(lua);
  // Index 0 picks the first of the two returned values, the path. The second call passes no group
  // name and so runs the binding with its argument left out.
  EXPECT_EQ(lua.DoString("return Kestrin.MiniRuntime.MiniPath.Json.GetRootDirectoryRelativePath('Puzzle'), "
                         "Kestrin.MiniRuntime.MiniPath.Proto.Save.GetLuaScriptRootDirectoryFullPath() ~= nil")[0]
                .AsString(),
            "Assets/GameGroups/Puzzle/Jsons");
}

TEST_F(MiniPathTest, ScriptRootsFollowTheLauncherAtTheMomentOfTheCall) {
  EXPECT_EQ(MiniPath::LuaScript::Common::GetRootDirectoryRelativePath(false), "Assets/GameGroups/Common/LuaScripts");
  // No work station name is set before BootMini, so the group segment is empty and two slashes
  // meet. With false as the first argument "Any" is not used.
  EXPECT_EQ(MiniPath::LuaScript::Game::GetRootDirectoryRelativePath(false, "Any"), "Assets/GameGroups//LuaScripts");
  BootMini({{"m_EditorResourceMode", false}, {"m_LuacMode", true}, {"m_WorkStationName", "Puzzle"}});
  EXPECT_EQ(MiniPath::LuaScript::Game::GetRootDirectoryRelativePath(false, "Any"),
            "Assets/GameGroups/Puzzle/LuacScripts");
  // True bypasses the launcher: the passed name replaces Puzzle, and the folder stays LuaScripts
  // although luac mode is on.
  EXPECT_EQ(MiniPath::LuaScript::Game::GetRootDirectoryRelativePath(true, "Any"), "Assets/GameGroups/Any/LuaScripts");
  EXPECT_EQ(MiniPath::LuaScript::Common::GetRootDirectoryRelativePath(false), "Assets/GameGroups/Common/LuacScripts");
  // The same call changes its answer after the switch, so a caller that keeps a path across a mode
  // change holds an outdated one.
  launcher->SetLuacMode(false);
  EXPECT_EQ(MiniPath::LuaScript::Common::GetRootDirectoryRelativePath(false), "Assets/GameGroups/Common/LuaScripts");
  EXPECT_EQ(MiniPath::LuaScript::Framework::GetRootDirectoryFullPath(true), Data() + "/Framework/LuaScripts");
}

}  // namespace
}  // namespace kestrin::mini
