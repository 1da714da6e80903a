/*
 * Drives the Apple and Tap sign-in helpers from Lua and checks the fixed answers they give here.
 * The fixture publishes both as Lua globals before each test body runs. A test then runs one Lua
 * chunk and compares the values it returns and, for Apple, the captured error lines.
 */
#include "runtime/sdk/signin/apple_helper.h"
#include "runtime/sdk/signin/tap_helper.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using ::testing::ElementsAre;

class PlatformSignInTest : public testing::SdkWorldTest {
 protected:
  PlatformSignInTest() {
    AddLua();
    SetLuaGlobal("apple", Add<AppleHelper>());
    SetLuaGlobal("tap", Add<TapHelper>());
  }
};

TEST_F(PlatformSignInTest, AppleAnswersUnsupportedAtOnce) {
  // The callbacks must run before Login and GetAppleAccountState return, because the same chunk
  // reads `seen` in its return statement; a deferred answer would still be nil there.
  auto results = RunLua(R"(
    local seen = {}
    apple:Login(function(r) seen[#seen + 1] = tostring(r.result) .. " " .. r.errorMessage .. " " .. r.errorCode
                            .. " " .. tostring(r.userId) end)
    apple:GetAppleAccountState("u1", function(state) seen[#seen + 1] = state end)
    apple:Login(nil)
    apple:GetAppleAccountState("u1", nil)
    return seen[1], seen[2], apple.AppleID
  )");
  EXPECT_EQ(*results[0].AsString(), "false [AppleHelper.Login] Unsupport Platform! 0 nil");
  EXPECT_EQ(results[1].AsInteger(), AppleHelper::kUnsupportedPlatform);
  EXPECT_TRUE(results[2].IsNil());
  // Two GetAppleAccountState calls give two lines, so the error is logged even with a nil
  // callback, while neither Login call adds one.
  EXPECT_THAT(Lines(engine::LogChannel::Error), ElementsAre("[AppleHelper.GetAppleAccountState] 不支持当前平台",
                                                            "[AppleHelper.GetAppleAccountState] 不支持当前平台"));
}

TEST_F(PlatformSignInTest, StoreServicesAreStubs) {
  // `answer` stays nil unless CheckAntiState calls back within the chunk.
  auto results = RunLua(R"(
    local answer
    tap:CheckAntiState(function(ok) answer = ok end)
    tap:CheckAntiState(nil)
    tap:SetChangeAccountCallBack(function() error("never called") end)
    tap:Init() tap:StartAntiTime() tap:StopAntiTime() tap:LogOutAntiAuth() tap:LogOut()
    return answer, tap:GetRemainPlayTime(), tap.OpenId, tap.Name
  )");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(results[1].AsInteger(), -1);
  EXPECT_EQ(*results[2].AsString(), "");
  EXPECT_EQ(*results[3].AsString(), "");
}

}  // namespace
}  // namespace kestrin::runtime
