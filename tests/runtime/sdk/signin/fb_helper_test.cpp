#include "runtime/sdk/signin/fb_helper.h"

#include "engine/core/engine.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using engine::sdk::FacebookResult;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class FBHelperTest : public testing::SdkWorldTest {
 protected:
  FBHelperTest() {
    fb->SetSdk(sdk);
    sdk->SetGraphResult(FBHelper::meApi, {"", false, R"({"id":"1001","name":"Ann"})"});
  }
  std::function<void(bool)> Note() {
    return [this](bool ok) { heard.push_back(ok ? "true" : "false"); };
  }
  void LoggedIn() {
    fb->Login(nullptr);
    Frame(4);
  }

  std::shared_ptr<engine::sdk::FacebookSdkStandIn> sdk = std::make_shared<engine::sdk::FacebookSdkStandIn>();
  FBHelper* fb = Add<FBHelper>();
  std::vector<std::string> heard;
};

TEST_F(FBHelperTest, LoginInitialisesFirstThenReadsTheIdAndName) {
  fb->Login(Note());
  EXPECT_THAT(heard, IsEmpty());  // answers come in later frames
  Frame(4);
  EXPECT_THAT(heard, ElementsAre("true"));
  EXPECT_EQ(fb->FBUID(), "1001");
  EXPECT_EQ(fb->FBName(), "Ann");
  EXPECT_THAT(sdk->Calls(),
              ElementsAre("Init", "LogInWithReadPermissions(gaming_profile)", "GraphGet(me?fields=id,name,picture)"));
  EXPECT_THAT(Lines(LogChannel::Plain), ::testing::Contains("FB Init Result => inited:True, loggedIn:False"));
}

TEST_F(FBHelperTest, AFailedInitialisationAnswersFalseOnce) {
  sdk->SetInitSucceeds(false);
  fb->Login(Note());
  Frame(4);
  EXPECT_THAT(heard, ElementsAre("false"));
  EXPECT_EQ(fb->FBUID(), std::nullopt);
}

TEST_F(FBHelperTest, FailedLoginLogsNoRawResult) {
  sdk->SetLoginResult({"denied", true, R"({"access_token":"EAAB-secret-token"})"});
  fb->Login(Note());
  Frame(4);
  EXPECT_THAT(heard, ElementsAre("false"));
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("FB登录失败: error=denied, cancelled=True"));
  for (const auto& line : log().Lines()) EXPECT_THAT(line.text, Not(HasSubstr("EAAB-secret-token")));
}

TEST_F(FBHelperTest, ProfileWithoutANameLeavesItEmpty) {
  sdk->SetGraphResult(FBHelper::meApi, {"", false, R"({"id":"7"})"});
  LoggedIn();
  EXPECT_EQ(fb->FBUID(), "7");
  EXPECT_EQ(fb->FBName(), "");
}

TEST_F(FBHelperTest, HiddenGameStandsStillAndComesBackAtItsOwnSpeed) {
  fb->Init(nullptr);
  Frame();
  for (double before : {1.0, 2.0, 0.0}) {
    engine().time().SetTimeScale(before);
    sdk->RaiseGameShown(false);
    Frame();
    EXPECT_EQ(engine().time().timeScale(), 0);
    sdk->RaiseGameShown(false);  // a second cover keeps the first saved speed
    sdk->RaiseGameShown(true);
    Frame();
    EXPECT_EQ(engine().time().timeScale(), before);
  }
}

TEST_F(FBHelperTest, LogoutWithAnExpiredTokenForgetsThePlayerWithoutLoggingOut) {
  LoggedIn();
  sdk->SetAccessTokenExpiry(0);
  EXPECT_TRUE(fb->IsFBTokenExpired());
  fb->Logout();
  EXPECT_EQ(fb->FBUID(), std::nullopt);
  EXPECT_EQ(fb->FBName(), std::nullopt);
  EXPECT_THAT(sdk->Calls(), Not(::testing::Contains("LogOut")));
}

TEST_F(FBHelperTest, FriendsAndSharingNeedALogin) {
  std::vector<std::string> friends;
  auto noteFriends = [&friends](bool ok, const std::string& json) {
    friends.push_back((ok ? "true " : "false ") + json);
  };
  fb->GetFriendsList(noteFriends);
  fb->Share("https://a.example", "t", "d", "https://p.example", Note());
  Frame(2);
  EXPECT_THAT(friends, ElementsAre("false "));
  EXPECT_THAT(heard, IsEmpty());  // sharing while logged out calls nothing back
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre("Facebook 未登录。", "Facebook 未登录。"));

  LoggedIn();
  sdk->SetGraphResult(FBHelper::friendsApi, {"", false, R"({"data":[]})"});
  fb->GetFriendsList(noteFriends);
  fb->Share("https://a.example", "t", "d", "https://p.example", Note());
  sdk->SetShareResult({"", false, ""});
  fb->Share("https://a.example", "t", "d", "https://p.example", Note());  // empty answer: nothing
  sdk->SetShareResult({"", true, ""});
  fb->Share("https://a.example", "t", "d", "https://p.example", Note());
  Frame(2);
  EXPECT_THAT(friends, ElementsAre("false ", R"(true {"data":[]})"));
  EXPECT_THAT(heard, ElementsAre("true", "false"));
}

TEST_F(FBHelperTest, ShareWithoutACallbackChecksTheAddressesFirst) {
  LoggedIn();
  AddLua();
  SetLuaGlobal("fb", fb);
  for (const char* bad : {"nil", "''", "'not an address'", "':x'", "'1a:b'"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(RunLua(std::string("fb:Share(") + bad + ", 't', 'd', 'https://p.example')"), std::exception);
    EXPECT_THROW(RunLua(std::string("fb:Share('https://a.example', 't', 'd', ") + bad + ")"), std::exception);
  }
  RunLua("fb:Share('https://a.example', 't', 'd', 'https://p.example')");
  Frame(2);
  auto calls = sdk->Calls();
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(), [](const std::string& call) { return call.starts_with("ShareLink"); }),
      1);
}

TEST_F(FBHelperTest, ScriptsLogInAndReadThePlayer) {
  AddLua();
  SetLuaGlobal("fb", fb);
  RunLua("result = nil fb:Login(function(ok) result = ok end)");
  Frame(4);
  auto results = RunLua("return result, fb.FBUID, fb.FBName, fb.IsLoggedIn");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(*results[1].AsString(), "1001");
  EXPECT_EQ(*results[2].AsString(), "Ann");
  EXPECT_EQ(results[3].AsBool(), true);
}

}  // namespace
}  // namespace kestrin::runtime
