#include "runtime/sdk/offerwall/tapjoy_helper.h"

#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class TapJoyHelperTest : public testing::SdkWorldTest {
 protected:
  TapJoyHelperTest() {
    // These are the values Init() will find. SetConfig replaces an earlier entry, so a test can
    // still change one before it calls Init().
    SetConfig("Offerwall_Tapjoy_all", "1");
    SetConfig("TapJoyOfferWallKey", "offerwall");
    SetConfig("TapJoySDKKeyAndroid", "secret-sdk-key");
    AddLua();
    helper->SetSdk(sdk);
    SetLuaGlobal("tapjoy", helper);
    // Every event the script hears, in order, as one line each.
    RunLua(R"(
      heard = {}
      tapjoy:mOfferWallRequestSuccessCallback("+", function(ok, message)
        heard[#heard + 1] = "request " .. tostring(ok) .. " " .. message end)
      tapjoy:mOfferWallContentReadyCallback("+", function() heard[#heard + 1] = "ready" end)
      tapjoy:mOfferWallShowCallback("+", function() heard[#heard + 1] = "show" end)
      tapjoy:mOfferWallRewardCallback("+", function(item, amount)
        heard[#heard + 1] = "reward " .. item .. " " .. amount end)
    )");
  }

  // Starts and connects; the offerwall's first request is answered.
  void Connect() {
    helper->Init();
    Frame(3);
    // Drops the "request" and "ready" lines of the first answer, so that a test sees only what it
    // causes itself.
    TakeHeard();
  }
  // The record is not cleared between steps, so this lists the spends of the whole test so far.
  std::vector<std::string> SpendCalls() {
    std::vector<std::string> spends;
    for (auto& call : sdk->Calls())
      if (call.starts_with("SpendCurrency")) spends.push_back(call);
    return spends;
  }

  std::shared_ptr<engine::sdk::OfferwallSdkStandIn> sdk = std::make_shared<engine::sdk::OfferwallSdkStandIn>();
  TapJoyHelper* helper = Add<TapJoyHelper>();
};

TEST_F(TapJoyHelperTest, ConnectingRequestsTheOfferwallAndTellsTheScript) {
  helper->Init();
  // Initialisation counts as over as soon as Init() returns, but the offerwall can be shown only
  // after its content has arrived.
  EXPECT_TRUE(helper->InitOver());
  EXPECT_FALSE(helper->IsShowOfferWall());
  Frame(3);
  EXPECT_THAT(TakeHeard(), ElementsAre("request true Success", "ready"));
  EXPECT_TRUE(helper->IsShowOfferWall());
  EXPECT_THAT(sdk->Calls(),
              ElementsAre("SetListener(set)", "Connect", "CreatePlacement(offerwall)", "RequestContent(offerwall)"));
  // The configured key must not turn up in any log line, whatever its channel.
  for (const auto& line : log().Lines()) EXPECT_THAT(line.text, Not(HasSubstr("secret-sdk-key")));

  helper->OnShowOfferWallTapped();
  Frame();
  EXPECT_THAT(TakeHeard(), ElementsAre("show"));
  // Closing asks again and reads the balance.
  sdk->SetBalance("diamond", 0);
  sdk->Dismiss("offerwall");
  Frame(3);
  // No reward line follows the closing, because the balance read is 0.
  EXPECT_THAT(TakeHeard(), ElementsAre("request true Success", "ready"));
  EXPECT_THAT(sdk->Calls(), Contains("GetCurrencyBalance"));
}

TEST_F(TapJoyHelperTest, SwitchOffRegistersNothingAndConnectsNot) {
  SetConfig("Offerwall_Tapjoy_all", "0");
  helper->Init();
  Frame(3);
  EXPECT_THAT(Lines(LogChannel::Plain), Contains("积分墙总开关 == 关闭 ！！！"));
  // With the switch off not even the listener is set.
  EXPECT_THAT(sdk->Calls(), IsEmpty());
  EXPECT_FALSE(helper->InitOver());
  EXPECT_FALSE(helper->IsShowOfferWall());
}

TEST_F(TapJoyHelperTest, ASecondInitOnlyReadsTheConfigurationAgain) {
  Connect();
  auto calls = sdk->Calls().size();
  helper->Init();
  EXPECT_EQ(sdk->Calls().size(), calls);
}

TEST_F(TapJoyHelperTest, RequestFailureOfTheOfferwallReachesTheScriptOthersDoNot) {
  sdk->SetRequestError("no fill");
  helper->Init();
  Frame(3);
  EXPECT_THAT(TakeHeard(), ElementsAre("request false no fill"));
  // With the error cleared, the answer for a placement of another name still does not reach the
  // script.
  sdk->SetRequestError("");
  sdk->CreatePlacement("other");
  sdk->RequestContent("other");
  Frame(2);
  EXPECT_THAT(TakeHeard(), IsEmpty());
}

TEST_F(TapJoyHelperTest, DiamondBalanceIsSpentThenRewardedOnTheSpendAnswer) {
  Connect();
  sdk->SetBalance("diamond", 5);
  helper->OnGetCurrencyTapped();
  Frame();
  // The first frame brings the balance, which is spent at once; the second brings the answer to
  // the spend, and only that pays the reward.
  EXPECT_THAT(SpendCalls(), ElementsAre("SpendCurrency(5)"));
  EXPECT_THAT(TakeHeard(), IsEmpty());  // not before the spend is answered
  Frame();
  EXPECT_THAT(TakeHeard(), ElementsAre("reward 31040000 5"));
}

TEST_F(TapJoyHelperTest, AFailedSpendPaysNothingAndTheNextReadPaysOnce) {
  Connect();
  sdk->SetBalance("diamond", 5);
  // A failed spend leaves the 5 with the service, so the next read finds it again and can pay it
  // then.
  sdk->SetSpendError("network");
  helper->OnGetCurrencyTapped();
  Frame(3);
  EXPECT_THAT(TakeHeard(), IsEmpty());
  sdk->SetSpendError("");
  helper->OnGetCurrencyTapped();
  Frame(3);
  EXPECT_THAT(TakeHeard(), ElementsAre("reward 31040000 5"));
  helper->OnGetCurrencyTapped();
  Frame(3);
  EXPECT_THAT(TakeHeard(), IsEmpty());  // the service's balance is 0 now
}

// Both reads are under way before either is answered. If each paid, the player would get 10 for a
// balance of 5.
TEST_F(TapJoyHelperTest, TwoBalanceAnswersInFlightPayOnce) {
  Connect();
  sdk->SetBalance("diamond", 5);
  helper->OnGetCurrencyTapped();
  helper->OnGetCurrencyTapped();
  Frame(3);
  EXPECT_THAT(SpendCalls(), ElementsAre("SpendCurrency(5)"));
  EXPECT_THAT(TakeHeard(), ElementsAre("reward 31040000 5"));
}

TEST_F(TapJoyHelperTest, BalancesThatAreNotPositiveDiamondsAreNotSpent) {
  struct Case {
    std::string currency;
    int balance;
    std::vector<std::string> heard;
  };
  // Zero diamonds and other currencies are ignored. A negative diamond balance is not spent
  // either, but the script hears it as a reward of that amount.
  for (const auto& c :
       std::vector<Case>{{"diamond", 0, {}}, {"gold", 7, {}}, {"diamond", -3, {"reward 31040000 -3"}}}) {
    SCOPED_TRACE(c.currency + " " + std::to_string(c.balance));
    sdk->SetBalance(c.currency, c.balance);
    // The rounds share one helper, so only the first has to connect.
    if (!helper->InitOver()) Connect();
    helper->OnGetCurrencyTapped();
    Frame(3);
    EXPECT_EQ(TakeHeard(), c.heard);
    EXPECT_THAT(SpendCalls(), IsEmpty());
  }
}

TEST_F(TapJoyHelperTest, ScriptCurrencyOperationsNeedAPositiveValue) {
  Connect();
  RunLua("tapjoy:OnSpendCurrencyTapped(0) tapjoy:OnAwardCurrencyTapped(-1) tapjoy:OnAwardCurrencyTapped(2)");
  EXPECT_THAT(SpendCalls(), IsEmpty());
  // Of the three operations only the award of 2 passes the check and reaches the SDK.
  EXPECT_THAT(sdk->Calls(), Contains("AwardCurrency(2)"));
  EXPECT_THAT(sdk->Calls(), Not(Contains("AwardCurrency(-1)")));
  EXPECT_FALSE(helper->IsShowDirectPlayVideo());
  // A removed handler hears nothing more.
  RunLua(R"(f = function() heard[#heard + 1] = "extra" end
            tapjoy:mOfferWallShowCallback("+", f) tapjoy:mOfferWallShowCallback("-", f))");
  helper->OnShowOfferWallTapped();
  Frame();
  // The handler was added and removed as the same function value, so only the fixture's own line
  // remains.
  EXPECT_THAT(TakeHeard(), ElementsAre("show"));
}

TEST_F(TapJoyHelperTest, DisablingRemovesTheHandlers) {
  // Connecting registers the listener; without it the check below would hold for no reason.
  Connect();
  helper->SetEnabled(false);
  EXPECT_FALSE(sdk->HasListener());
}

}  // namespace
}  // namespace kestrin::runtime
