#include "runtime/sdk/ads/max_helper.h"

#include "runtime/presentation/ui/ui_component.h"
#include "runtime/sdk/hub/sdk_component.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using engine::sdk::AdFormat;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class MAXHelperTest : public testing::SdkWorldTest {
 protected:
  MAXHelperTest() {
    SetConfig("AdLogEnable", "false");
    SetConfig("ApplovinSDKKey", "secret-max-key");
    SetConfig("MAXCreativeDebuggerEnabled", "false");
    SetConfig("MAXMediationDebuggerEnabled", "false");
    SetConfig("InterAdIDAndroid", "inter-unit");
    SetConfig("RVAdIDAndroid", "rv-unit");
    SetConfig("RvInterAdIDAndroid", "rvi-unit");
    auto* hub = Add<SDKComponent>();
    hub->m_TGAHelper = AddAnalytics();
    hub->m_AFHelper = af = Add<AFHelper>();
    af->SetSdk(attribution);
    Add<UIComponent>();
    AddLua();
    max->SetSdk(sdk);
    SetLuaGlobal("max", max);
    RunLua(R"(
      heard = {}
      function note(line) heard[#heard + 1] = line end
      max:SetCommonLuaCallback({
        uninitializedCallback = function() note("uninitialized") end,
        loadingCallback = function() note("loading") end,
        loadSuccessCallback = function(type, revenue) note("loaded " .. type) end,
        revenueCallback = function(t) note("revenue " .. t.adunit_format .. " " .. t.publisher_revenue
                                           .. " " .. tostring(t.network_placement)) end,
        displayedCallback = function() note("displayed") end })
      show = { adSpace = 7, callback = function(rewarded, type) note("shown " .. tostring(rewarded) .. " " .. type) end }
    )");
  }

  // Starts the SDK and runs every queued step: the set-up and the three first loads.
  void Start() {
    max->Init();
    Drain();
    TakeHeard();
    analytics_->Clear();
    log().Clear();
  }
  // Runs frames until the queue is empty.
  void Drain() {
    for (int i = 0; i < 100 && max->QueuedCount() > 0; ++i) Frame();
  }
  std::vector<std::string> OverlayLines() {
    std::vector<std::string> lines;
    for (const auto& line : log().Lines())
      if (line.text.find("WaitingRef") != std::string::npos) lines.push_back(line.text);
    return lines;
  }
  size_t Loads(const std::string& unit) {
    size_t count = 0;
    for (const auto& call : sdk->Calls()) count += call.find("Load(") == 0 && call.find(unit) != std::string::npos;
    return count;
  }

  std::shared_ptr<engine::sdk::AdSdkStandIn> sdk = std::make_shared<engine::sdk::AdSdkStandIn>();
  std::shared_ptr<engine::sdk::AttributionSdkStandIn> attribution =
      std::make_shared<engine::sdk::AttributionSdkStandIn>();
  AFHelper* af = nullptr;
  MAXHelper* max = Add<MAXHelper>();
};

TEST_F(MAXHelperTest, StartSetsUpEveryConfiguredFormatAndLoadsIt) {
  auto facebook = std::make_shared<engine::sdk::FacebookSdkStandIn>();
  Add<FBHelper>()->SetSdk(facebook);
  max->Init();
  EXPECT_THAT(sdk->Calls(), ElementsAre("SetVerboseLogging(false)", "SetSdkKey", "InitializeSdk"));
  EXPECT_EQ(max->QueuedCount(), 1u);  // the initialised event waits for the main thread
  Drain();
  EXPECT_THAT(sdk->Calls(),
              ElementsAre("SetVerboseLogging(false)", "SetSdkKey", "InitializeSdk", "SetCreativeDebuggerEnabled(false)",
                          "Subscribe(INTER)", "Load(INTER, inter-unit)", "Subscribe(REWARD)", "Load(REWARD, rv-unit)",
                          "Subscribe(REWARD_INTER)", "Load(REWARD_INTER, rvi-unit)"));
  EXPECT_THAT(TakeHeard(), ElementsAre("loaded REWARD", "loaded REWARD_INTER"));
  EXPECT_TRUE(max->IsRvAdReady());
  EXPECT_THAT(TakeEvents(),
              ElementsAre(R"(ad_video_LoadRequest {"adunit_format":"INTER"})",
                          R"(ad_video_LoadRequest {"adunit_format":"REWARD"})",
                          R"(ad_video_LoadRequest {"adunit_format":"REWARD_INTER"})",
                          R"(ad_video_Loaded {"adunit_format":"INTER","network_name":"StandInNetwork"})",
                          R"(ad_video_Loaded {"adunit_format":"REWARD","network_name":"StandInNetwork"})",
                          R"(ad_video_Loaded {"adunit_format":"REWARD_INTER","network_name":"StandInNetwork"})"));
  EXPECT_THAT(facebook->Calls(),
              ElementsAre("SetAdvertiserTrackingEnabled(true)", "SetDataProcessingOptions([LDU], 1, 1000)"));
  for (const auto& line : log().Lines()) EXPECT_EQ(line.text.find("secret-max-key"), std::string::npos);
}

TEST_F(MAXHelperTest, ThreeCallbacksInOneFrameRunOverThreeFrames) {
  max->Init();
  Frame();  // set-up: three loads answered at once, queued
  ASSERT_EQ(max->QueuedCount(), 3u);
  TakeHeard();
  Frame();
  EXPECT_EQ(max->QueuedCount(), 2u);
  Frame();
  EXPECT_THAT(TakeHeard(), ElementsAre("loaded REWARD"));
  Frame();
  EXPECT_EQ(max->QueuedCount(), 0u);
  EXPECT_THAT(TakeHeard(), ElementsAre("loaded REWARD_INTER"));
}

TEST_F(MAXHelperTest, RewardedCloseRewardsThroughTheScriptThenLoadsAgain) {
  Start();
  RunLua("max:ShowRvAd(show)");
  Drain();
  EXPECT_THAT(TakeHeard(), ElementsAre("revenue REWARD 0.000015 stand-in-placement", "displayed", "shown true REWARD",
                                       "loaded REWARD"));
  auto events = TakeEvents();
  EXPECT_THAT(
      events,
      Contains(
          R"(ad_video_close {"AD_Location":7,"adunit_format":"REWARD","network_name":"StandInNetwork","reward_check":1})"));
  EXPECT_THAT(
      events,
      Contains(
          R"(ad_video_received_reward {"AD_Location":7,"adunit_format":"REWARD","network_name":"StandInNetwork"})"));
  EXPECT_THAT(
      events,
      Contains(R"(ad_video_Impression {"AD_Location":7,"adunit_format":"REWARD","network_name":"StandInNetwork"})"));
  EXPECT_EQ(Loads("rv-unit"), 2u);
  EXPECT_THAT(OverlayLines(), ElementsAre("AddWaitingRef 菊花等待界面 +1 source:展示Rv ",
                                          "SubWaitingRef 菊花等待界面 -1 source:Rv 播放成功"));

  sdk->SetRewards(false);
  RunLua("max:ShowRvAd(show)");
  Drain();
  EXPECT_THAT(TakeHeard(), Contains("shown false REWARD"));
  EXPECT_THAT(TakeEvents(), Contains(::testing::HasSubstr(R"("reward_check":0)")));
}

TEST_F(MAXHelperTest, RevenueReachesAnalyticsAttributionAndTheScriptWithoutNullEntries) {
  Start();
  sdk->SetNetworkPlacement(std::nullopt);
  RunLua("max:ShowInterAd(show)");
  Drain();
  const char* expected =
      R"(max_ilrd {"adunit_id":"inter-unit","adunit_format":"INTER","publisher_revenue":"0.000015","af_revenue":"0.000015","network_name":"StandInNetwork","network_placement_id":"stand-in","country":"US"})";
  EXPECT_THAT(TakeEvents(), Contains(expected));
  ASSERT_EQ(attribution->Events().size(), 1u);
  EXPECT_EQ(attribution->Events()[0].name, "max_ilrd");
  EXPECT_FALSE(attribution->Events()[0].values.contains("network_placement"));
  EXPECT_EQ(attribution->Events()[0].values.at("af_revenue"), "0.000015");
  // The interstitial's close calls nothing in the script and sends no close event.
  EXPECT_THAT(TakeHeard(), ElementsAre("revenue INTER 0.000015 nil"));
}

TEST_F(MAXHelperTest, RevenueTextIsAPlainDecimal) {
  struct Case {
    double revenue;
    const char* text;
  };
  for (const auto& c : std::vector<Case>{{0.000015, "0.000015"},
                                         {1.0, "1"},
                                         {0, "0"},
                                         {1234.5, "1234.5"},
                                         {0.1 + 0.2, "0.3"},
                                         {1e20, "100000000000000000000"},
                                         {-2.5e-7, "-0.00000025"}})
    EXPECT_EQ(RevenueText(c.revenue), c.text) << c.revenue;
}

TEST_F(MAXHelperTest, LoadFailuresBackOffAndASuccessResetsTheDelay) {
  sdk->SetLoadError(AdFormat::Interstitial, 204);
  Start();
  std::vector<int> delays{max->RetryDelay(MaxAdType::INTER)};
  for (int i = 1; i < 10; ++i) {
    engine().Step(delays.back() / 1000.0);  // the wait ends, the load fails again
    Drain();
    delays.push_back(max->RetryDelay(MaxAdType::INTER));
  }
  EXPECT_THAT(delays, ElementsAre(2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 300000, 300000));
  EXPECT_EQ(Loads("inter-unit"), 10u);

  sdk->SetLoadError(AdFormat::Interstitial, 0);
  engine().Step(300.0);
  Drain();
  EXPECT_EQ(max->RetryDelay(MaxAdType::INTER), 0);
  EXPECT_TRUE(max->IsInterAdReady());
}

TEST_F(MAXHelperTest, RetryWaitsItsDelayAndADirectRequestCancelsIt) {
  sdk->SetLoadError(AdFormat::Rewarded, -1);
  Start();
  ASSERT_TRUE(max->HasPendingRetry(MaxAdType::REWARD));
  engine().Step(1.9);
  EXPECT_EQ(Loads("rv-unit"), 1u);
  max->RequestRvAd(true);  // a retry is already waiting
  EXPECT_EQ(Loads("rv-unit"), 1u);
  max->RequestRvAd(false);
  EXPECT_EQ(Loads("rv-unit"), 2u);
  EXPECT_FALSE(max->HasPendingRetry(MaxAdType::REWARD));
  engine().Step(1.0);  // the cancelled wait would have ended here
  EXPECT_EQ(Loads("rv-unit"), 2u);
  Drain();  // the direct load fails: a fresh wait
  EXPECT_TRUE(max->HasPendingRetry(MaxAdType::REWARD));
  EXPECT_EQ(max->RetryDelay(MaxAdType::REWARD), 4000);
}

TEST_F(MAXHelperTest, PlayAdPicksTheBetterPayingRewardedFormat) {
  struct Case {
    double rv, rvInter;
    const char* shown;
  };
  for (const auto& c : std::vector<Case>{
           {0.5, 0.5, "shown true REWARD"}, {0.5, 0.6, "shown true REWARD_INTER"}, {0.6, 0.5, "shown true REWARD"}}) {
    SCOPED_TRACE(c.shown);
    sdk->SetLoadRevenue(AdFormat::Rewarded, c.rv);
    sdk->SetLoadRevenue(AdFormat::RewardedInterstitial, c.rvInter);
    if (!max->IsRvAdReady()) Start();
    max->RequestRvAd(false);
    max->RequestRvInterAd(false);
    Drain();
    // Each format's latest load pays the configured revenue.
    RunLua("max:ShowRvAd(show) max:ShowRvInterAd(show)");
    Drain();
    TakeHeard();
    RunLua("max:PlayAd(show)");
    Drain();
    EXPECT_THAT(TakeHeard(), Contains(c.shown));
  }
}

TEST_F(MAXHelperTest, ShowsWithoutAReadyOrConfiguredFormat) {
  SetConfig("RvInterAdIDAndroid", "");
  sdk->SetLoadError(AdFormat::Rewarded, 204);
  Start();
  RunLua("max:ShowRvInterAd(show) max:ShowRvAd(show) max:ShowRvAd(nil)");
  EXPECT_THAT(TakeHeard(), ElementsAre("uninitialized", "loading", "loading"));
  EXPECT_THAT(Lines(LogChannel::Plain), Contains("MAX Rv 尚未准备好，请稍后再试。"));
  EXPECT_THAT(sdk->Calls(), Not(Contains("Subscribe(REWARD_INTER)")));
  // The rewarded interstitial is off: PlayAd falls back to the rewarded ad.
  RunLua("max:PlayAd(show)");
  EXPECT_THAT(TakeHeard(), ElementsAre("loading"));
}

TEST_F(MAXHelperTest, DisplayFailureGivesTheOverlayBackAndCallsNoScript) {
  sdk->SetDisplayError(AdFormat::Rewarded, -23);
  Start();
  RunLua("max:ShowRvAd(nil)");  // no show data: location 0
  Drain();
  EXPECT_THAT(TakeHeard(), IsEmpty());
  EXPECT_THAT(
      TakeEvents(),
      ElementsAre(
          R"(ad_video_show_butnone {"AD_Location":0,"Ad_Impression_Error":-23,"adunit_format":"REWARD","network_name":"StandInNetwork"})"));
  EXPECT_THAT(OverlayLines(), ElementsAre("AddWaitingRef 菊花等待界面 +1 source:展示Rv ",
                                          "SubWaitingRef 菊花等待界面 -1 source:Rv 播放失败"));
}

TEST_F(MAXHelperTest, CloseWithoutAShowCallbackWritesTheEngineError) {
  Start();
  RunLua("max:ShowRvAd({ adSpace = 'x', callback = 5 })");
  Drain();
  EXPECT_THAT(Lines(LogChannel::Error), Contains("广告播放成功,但未访问到完成回调"));
  EXPECT_THAT(TakeEvents(), Contains(::testing::HasSubstr(R"(ad_video_close {"AD_Location":0,)")));
}

TEST_F(MAXHelperTest, ConsentSwitchesTheVerboseLogAndScriptsSeeTheApi) {
  RunLua("max:SetVerboseLogging(true) max:RequestRvAd(false)");
  EXPECT_THAT(sdk->Calls(), ElementsAre("SetVerboseLogging(true)"));
  EXPECT_THAT(Lines(LogChannel::Plain), Contains("MAX Rv 尚未初始化完毕，请稍后再试。"));
}

TEST_F(MAXHelperTest, StartWithoutLuaLogsFatalAndStartsNothing) {
  KestrinComponentsGroup::Clear();
  auto* lone = Add<MAXHelper>();
  lone->SetSdk(sdk);
  lone->Init();
  EXPECT_THAT(sdk->Calls(), IsEmpty());
  EXPECT_THAT(Lines(LogChannel::Error), Contains("Lua Component 无效。"));
}

}  // namespace
}  // namespace kestrin::runtime
