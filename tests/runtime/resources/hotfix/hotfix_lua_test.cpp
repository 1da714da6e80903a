// The hot update as the scripts reach it.

#include <gtest/gtest.h>

#include "engine/lua/lua.h"
#include "tests/runtime/resources/hotfix/hotfix_fixture.h"

namespace kestrin::runtime {
namespace {

using testing::HotfixTest;

TEST_F(HotfixTest, ScriptsReadTheVersionsAndGetTheCheckResult) {
  WriteBuiltIn(Config(4, {Bundle("a", "A")}));
  Merge();
  Serve(Config(5, {Bundle("a", "A2")}), {});
  StartServer();
  engine::lua::State lua;
  BindRuntime(lua);
  engine::lua::Stack<HotfixComponent*>::Push(lua.L(), hotfix_);
  lua_setglobal(lua.L(), "hotfix");
  lua.DoString(R"(
    assert(hotfix.Version == "1.0.0.4" and hotfix.AppVersion == "1.0.0" and hotfix.ResVersion == 4)
    assert(hotfix:GetBundleGroupName("a.bundle") == "c" and hotfix.UIHotfixAssetName == "UIHotfix")
    hotfix.RemoteResVersion = 5
    hotfix:RequestRemoteAbConfig()
    hotfix:CheckHotfix(function(result) checked = { result.result, result.TotalCount, result.IsCompleted } end)
  )");
  FramesUntil([&] { return !lua.DoString("return checked")[0].IsNil(); });
  auto results = lua.DoString("return checked[1], checked[2], checked[3]");
  EXPECT_EQ(results[0].AsInteger(), static_cast<int>(HotfixCheckResult::Ready));
  EXPECT_EQ(results[1].AsInteger(), 1);
  EXPECT_EQ(results[2].AsBool(), false);
}

}  // namespace
}  // namespace kestrin::runtime
