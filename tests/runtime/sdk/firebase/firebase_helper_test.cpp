#include "runtime/sdk/firebase/firebase_helper.h"

#include "runtime/sdk/hub/sdk_component.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using engine::sdk::DependencyStatus;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FirebaseHelperTest : public testing::SdkWorldTest {
 protected:
  FirebaseHelperTest() {
    StartDispatcher();
    AddLua();
    auto* hub = Add<SDKComponent>();
    hub->m_AFHelper = af = Add<AFHelper>();
    af->SetSdk(attribution);
    firebase->SetSdk(sdk);
    RunLua("heard = {}");
  }
  // Binds the script's two callbacks as the Lua binding step does.
  void BindLuaCallbacks() {
    RunLua(R"(
      __ON_SDK_FIREBASE_MESSAGE_TOKENRECEIVED_RESULT = function(token) heard[#heard + 1] = "token " .. token end
      __ON_SDK_FIREBASE_MESSAGE_CLICK_RESULT = function(m)
        local keys = {}
        for k in pairs(m.Data) do keys[#keys + 1] = k .. "=" .. m.Data[k] end
        table.sort(keys)
        heard[#heard + 1] = "message " .. tostring(m.MessageId) .. " " .. tostring(m.From) .. " "
                            .. tostring(m.NotificationOpened) .. " [" .. table.concat(keys, ",") .. "]"
      end)");
    auto* lua = KestrinComponentsGroup::Find<LuaComponent>();
    lua->LuaFirebaseMessageTokenReceivedCSEventDelegate =
        engine::lua::Function(RunLua("return __ON_SDK_FIREBASE_MESSAGE_TOKENRECEIVED_RESULT")[0]);
    lua->LuaFirebaseMessageClickCSEventDelegate =
        engine::lua::Function(RunLua("return __ON_SDK_FIREBASE_MESSAGE_CLICK_RESULT")[0]);
  }
  void Started() {
    firebase->Init();
    Frame(3);
  }

  std::shared_ptr<engine::sdk::FirebaseSdkStandIn> sdk = std::make_shared<engine::sdk::FirebaseSdkStandIn>();
  std::shared_ptr<engine::sdk::AttributionSdkStandIn> attribution =
      std::make_shared<engine::sdk::AttributionSdkStandIn>();
  AFHelper* af = nullptr;
  FirebaseHelper* firebase = Add<FirebaseHelper>();
};

TEST_F(FirebaseHelperTest, StartRegistersAndTheTokenReachesTheScriptOnce) {
  BindLuaCallbacks();
  firebase->Init();
  EXPECT_FALSE(firebase->InitSuccess());  // the check's answer comes on the main thread later
  Frame(3);
  EXPECT_TRUE(firebase->InitSuccess());
  EXPECT_EQ(firebase->TokenReceived(), "stand-in-token");
  sdk->RaiseToken("second-token");
  Frame(2);
  EXPECT_EQ(firebase->TokenReceived(), "second-token");
  EXPECT_THAT(TakeHeard(), ElementsAre("token stand-in-token"));
  EXPECT_THAT(attribution->UninstallTokens(), ElementsAre("second-token"));
  for (const auto& line : log().Lines()) EXPECT_EQ(line.text.find("token"), std::string::npos) << line.text;
}

TEST_F(FirebaseHelperTest, TokenBeforeBindingIsKeptButNeverCalledBack) {
  sdk->SetToken(std::nullopt);  // the request fails: only the event brings one
  Started();
  sdk->RaiseToken("early-token");
  Frame(2);
  BindLuaCallbacks();
  sdk->RaiseToken("late-token");
  Frame(2);
  EXPECT_THAT(TakeHeard(), IsEmpty());
  EXPECT_EQ(firebase->TokenReceived(), "late-token");
  EXPECT_THAT(attribution->UninstallTokens(), ElementsAre("early-token", "late-token"));
}

TEST_F(FirebaseHelperTest, MessagesReachTheScriptOnlyWhileItListens) {
  Started();
  engine::sdk::FirebaseMessage message{"m1", "sender", std::nullopt, true, {{"b", "2"}, {"a", "1"}}};
  sdk->RaiseMessage(message);  // not bound: dropped
  Frame(2);
  BindLuaCallbacks();
  TakeHeard();
  sdk->RaiseMessage(message);
  sdk->RaiseMessage({std::nullopt, "s2", std::nullopt, false, {}});
  Frame(2);
  EXPECT_THAT(TakeHeard(), ElementsAre("message m1 sender true [a=1,b=2]", "message nil s2 false []"));
}

TEST_F(FirebaseHelperTest, TrackSendsDoublesAsNumbersAndTheRestAsText) {
  Started();
  TgaProperties properties = {{"price", 1.5}, {"level", int32_t{12}}, {"gone", nullptr}, {"", "x"}};
  firebase->Track("buy", &properties);
  EXPECT_THAT(sdk->Calls(), Contains("LogEvent(buy, price=number:1.500000, level=text:12)"));
}

TEST_F(FirebaseHelperTest, BeforeStartNothingIsSent) {
  TgaProperties properties = {{"a", 1.0}};
  firebase->Track("e", &properties);
  firebase->SetAccountID("u");
  firebase->SubscribeAsync("news");
  firebase->UpdateTokenAsync();
  EXPECT_THAT(sdk->Calls(), IsEmpty());
  EXPECT_THAT(Lines(LogChannel::Plain), ElementsAre("Firebase 没有初始化成功", "Firebase 没有初始化成功"));
}

TEST_F(FirebaseHelperTest, FailedCheckLeavesTheBridgeInert) {
  sdk->SetDependencyStatus(DependencyStatus::UnavailableUpdating);
  firebase->SetTestFirebaseCrashlytics(true);
  Started();
  EXPECT_FALSE(firebase->InitSuccess());
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("Could not resolve all Firebase dependencies: UnavailableUpdating",
                                                    "初始化 Firebase 失败。"));
  EXPECT_TRUE(firebase->TestFirebaseCrashlytics());  // no test exception while inert
}

TEST_F(FirebaseHelperTest, CrashTestThrowsOnceAndTheNextFrameRuns) {
  firebase->SetTestFirebaseCrashlytics(true);
  Started();
  Frame(2);
  EXPECT_EQ(log().Count(LogChannel::Error, "测试 Firebase 后台的异常捕获，请忽略。"), 1u);
  EXPECT_FALSE(firebase->TestFirebaseCrashlytics());
}

TEST_F(FirebaseHelperTest, GoogleSignInAnswersOnTheMainThread) {
  SetConfig("GoogleSigninWebClientId", "web-client");
  SetLuaGlobal("firebase", firebase);
  RunLua(R"(firebase:SigninWithGoogle(function(r)
              heard[#heard + 1] = tostring(r.result) .. " " .. tostring(r.userId) .. " " .. tostring(r.userName) end))");
  EXPECT_THAT(TakeHeard(), IsEmpty());
  Frame(2);
  EXPECT_THAT(TakeHeard(), ElementsAre("true g-1 Gail Doe"));
  sdk->SetSignInResult({true, "", std::nullopt});
  RunLua(
      "firebase:SigninWithGoogle(function(r) heard[#heard + 1] = tostring(r.result) .. ' ' .. tostring(r.userId) end)");
  firebase->SigninWithGoogle(nullptr);
  Frame(2);
  EXPECT_THAT(TakeHeard(), ElementsAre("false nil"));
  EXPECT_THAT(sdk->Calls(), ElementsAre("SetGoogleSignInConfiguration(true, web-client)", "GoogleSignIn",
                                        "GoogleSignIn", "GoogleSignIn"));
  EXPECT_EQ(log().Count(LogChannel::Error, "signIn.ContinueWith Login cancel"), 2u);
}

}  // namespace
}  // namespace kestrin::runtime
