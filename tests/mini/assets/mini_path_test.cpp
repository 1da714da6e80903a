// Where the mini runtime finds bundle files and scripts.
#include "mini_runtime/assets/mini_path.h"

#include <gtest/gtest.h>

#include "engine/io/folders.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

class MiniPathTest : public testing::MiniTest {
 protected:
  std::string Persistent() { return engine().folders().PersistentDataPath(); }
  std::string Data() { return engine().folders().DataPath(); }
};

TEST_F(MiniPathTest, BundleRootsAndFilesShareTheHostsFolders) {
  EXPECT_EQ(MiniPath::AB::Persistent::GetRootDirectoryFullPath(), Persistent() + "/AssetBundles/Android");
  EXPECT_EQ(MiniPath::AB::Persistent::GetRootDirectoryFullPath("iOS"), Persistent() + "/AssetBundles/iOS");
  EXPECT_EQ(MiniPath::AB::Persistent::GetFileFullPath("a@b.bundle"), Persistent() + "/AssetBundles/Android/a@b.bundle");
  EXPECT_EQ(MiniPath::AB::Streaming::GetFileFullPath("a@b.bundle"), Data() + "!assets/AssetBundles/Android/a@b.bundle");
  EXPECT_EQ(MiniPath::AB::PersistentTmp::GetFileFullPath("x"), Persistent() + "/AssetBundles/Android/___Tmp___/x");
  EXPECT_EQ(MiniPath::AB::ForServer::GetVersionFileFullPath("Android", "1.2.0", 7),
            Data() + "/../AssetBundles/Android/1.2.0.7/version.txt");
  for (const char* hostile : {"../x.bundle", "..\\x.bundle", "/etc/x.bundle", "sub/x.bundle", "..", "."})
    EXPECT_EQ(MiniPath::AB::Streaming::GetFileFullPath(hostile), "") << hostile;
}

TEST_F(MiniPathTest, ScriptRootsFollowTheLauncherAtTheMomentOfTheCall) {
  EXPECT_EQ(MiniPath::LuaScript::Common::GetRootDirectoryRelativePath(false), "Assets/GameGroups/Common/LuaScripts");
  EXPECT_EQ(MiniPath::LuaScript::Game::GetRootDirectoryRelativePath(false, "Any"), "Assets/GameGroups//LuaScripts");
  BootMini({{"m_EditorResourceMode", false}, {"m_LuacMode", true}, {"m_WorkStationName", "Puzzle"}});
  EXPECT_EQ(MiniPath::LuaScript::Game::GetRootDirectoryRelativePath(false, "Any"),
            "Assets/GameGroups/Puzzle/LuacScripts");
  EXPECT_EQ(MiniPath::LuaScript::Game::GetRootDirectoryRelativePath(true, "Any"), "Assets/GameGroups/Any/LuaScripts");
  EXPECT_EQ(MiniPath::LuaScript::Common::GetRootDirectoryRelativePath(false), "Assets/GameGroups/Common/LuacScripts");
  launcher->SetLuacMode(false);
  EXPECT_EQ(MiniPath::LuaScript::Common::GetRootDirectoryRelativePath(false), "Assets/GameGroups/Common/LuaScripts");
  EXPECT_EQ(MiniPath::LuaScript::Framework::GetRootDirectoryFullPath(true), Data() + "/Framework/LuaScripts");
}

}  // namespace
}  // namespace kestrin::mini
