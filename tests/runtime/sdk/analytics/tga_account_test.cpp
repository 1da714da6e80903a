#include <memory>
#include <string>

#include "runtime/core/time/time_helper.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "tests/runtime/core/time/time_fixture.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kNotInitialised = "TGA 还未初始化，不可进行相关操作。";

class TGAAccountTest : public testing::SdkWorldTest {
 protected:
  TGAAccountTest() { TimeHelper::ResetStatics(); }
  ~TGAAccountTest() override { TimeHelper::ResetStatics(); }

  void Start() { StartAnalytics(tga); }

  TGAHelper* tga = AddAnalytics();
};

// ---- account ----

TEST_F(TGAAccountTest, AccountOperationsWaitForInit) {
  tga->InstallUserPropertySet("kept", 1);
  tga->Login("player-1");
  tga->Logout();
  tga->SetAccountID("x");
  EXPECT_EQ(tga->AccountID(), std::nullopt);
  EXPECT_THAT(Lines(LogChannel::Error),
              ElementsAre(kNotInitialised, kNotInitialised, kNotInitialised, kNotInitialised));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_FALSE(tga->AccountFirstLaunch);
  EXPECT_EQ(tga->UserPropertiesSet().size(), 1u);
}

TEST_F(TGAAccountTest, LoginClearsTheStoresAndCalibratesWithTheServerTime) {
  Start();
  tga->AddStaticCommonEventProperty("s", 1);
  tga->InstallUserPropertySet("u", 1);
  tga->InstallUserPropertySetOnce("o", 1);
  analytics_->Clear();

  tga->Login("player-1");  // no server time yet: no calibration
  EXPECT_THAT(analytics_->Calls(), ElementsAre("Login(player-1)"));
  EXPECT_EQ(tga->AccountID(), "player-1");
  EXPECT_TRUE(tga->AccountFirstLaunch);
  EXPECT_THAT(tga->StaticCommonEventProperties(), IsEmpty());
  EXPECT_THAT(tga->UserPropertiesSet(), IsEmpty());
  EXPECT_THAT(tga->UserPropertiesSetOnce(), IsEmpty());

  analytics_->Clear();
  TimeHelper::SetStore(std::make_shared<testing::MemoryTimeStore>());
  TimeHelper::SetupServerTime(1'700'000'000'000);
  tga->Login("player-2");
  auto calls = analytics_->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "Login(player-2)");
  EXPECT_TRUE(calls[1].starts_with("CalibrateTime(17")) << calls[1];

  analytics_->Clear();
  tga->Login("");
  tga->Logout();
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("TGA 账号ID accountID 无效。"));
  EXPECT_THAT(analytics_->Calls(), ElementsAre("Logout"));
  EXPECT_EQ(tga->AccountID(), std::nullopt);
}

// ---- switches, time and special events ----

TEST_F(TGAAccountTest, SwitchesAndTimeReachTheSdkWithoutInit) {
  tga->EnableTracking(false);
  tga->SwitchTracking(true);
  tga->SwitchTracking(false);
  tga->Flush();
  tga->CalibrateTime(0);
  tga->CalibrateTime(-5);
  tga->CalibrateTime(1'700'000'000'123);
  tga->CalibrateTimeWithNtp("time.example");
  tga->SetTimePot("level_up");
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre("EnableTracking(false)", "OptInTracking", "OptOutTracking", "Flush",
                          "CalibrateTime(1700000000123)", "CalibrateTimeWithNtp(time.example)", "TimeEvent(level_up)"));
  EXPECT_THAT(log().Lines(), IsEmpty());
}

TEST_F(TGAAccountTest, SpecialEventsAreCheckedButNeitherConvertedNorRefreshed) {
  int refreshes = 0;
  tga->RegisterBuiltInDynamicProperty([&refreshes] { ++refreshes; });
  TgaProperties properties = {{"j", "[1]"}, {"gone", nullptr}};
  tga->FirstTrack("first", &properties, "");
  tga->FirstTrack("first", nullptr, "device-1");
  tga->UpdatableTrack("upd", &properties, "e1");
  tga->OverWritableTrack("over", nullptr, "e2");
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(properties, (TgaProperties{{"j", "[1]"}}));
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre(R"(Track(FirstTime, first, , {"j":"[1]"}))", "Track(FirstTime, first, device-1, null)",
                          R"(Track(Updatable, upd, e1, {"j":"[1]"}))", "Track(Overwritable, over, e2, null)"));

  analytics_->Clear();
  TgaProperties bad = {{"", 1}};
  tga->FirstTrack("", nullptr, "x");
  tga->UpdatableTrack("", nullptr, "");
  tga->UpdatableTrack("upd", nullptr, "");
  tga->OverWritableTrack("over", nullptr, "");
  tga->OverWritableTrack("over", &bad, "e");
  const char* kName = "TGA 事件名称 eventName 无效。";
  const char* kId = "TGA 事件ID eventID 无效。";
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre(kName, kName, kId, kId));
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre("TGA 属性名称非法。"));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
}

// ---- the debug dump ----

TEST_F(TGAAccountTest, DebugDumpMarksTheUnknownPropertiesGreen) {
  TgaProperties record = {{"#event_name", "level_up"},
                          {"#time", "2026-01-01"},
                          {"properties", TgaProperties{{"#zone", 8}, {"num_gold", 5}, {"custom", true}}}};
  tga->PrintEventParam(record);  // the dump is off
  EXPECT_THAT(analytics_->Calls(), IsEmpty());

  tga->EnableEditorTgaLog = true;
  tga->PrintEventParam(record);  // no known names yet: the properties are left out
  EXPECT_THAT(
      analytics_->Calls(),
      ElementsAre(R"(PrintLog(Save event: {"<color=#00ff00>#event_name</color>":"level_up","#time":"2026-01-01"}))"));
  Start();  // knows the names from now on
  tga->PrintEventParam(record);
  EXPECT_THAT(
      analytics_->Calls(),
      ElementsAre(
          R"(PrintLog(Save event: {"<color=#00ff00>#event_name</color>":"level_up","#time":"2026-01-01","properties":{"#zone":8,"num_gold":5,"<color=#00ff00>custom</color>":true}}))"));
}

TEST_F(TGAAccountTest, ScriptsUseTheAccountEventsAndSwitches) {
  AddLua();
  SetLuaGlobal("tga", tga);
  Start();
  auto results = RunLua(R"(
    tga:Login("player-9")
    local id, first = tga.AccountID, tga.AccountFirstLaunch
    tga.AccountFirstLaunch = false
    tga:FirstTrack("tutorial", { step = 1 }, "t-1")
    tga:UpdatableTrack("order", nil, "o-1")
    tga:OverWritableTrack("order", { n = 2 }, "o-1")
    tga:SetTimePot("level")
    tga:SwitchTracking(false)
    tga:EnableTracking(true)
    tga:Flush()
    tga:CalibrateTime(1700000000000)
    tga:CalibrateTimeWithNtp("ntp.example")
    tga:Logout()
    tga.Disable = true
    return id, first, tga.AccountFirstLaunch, tga.AccountID, Kestrin.Runtime.TGAHelper.IsList({}),
           Kestrin.Runtime.TGAHelper.IsList({ a = 1 }), tga.Disable
  )");
  EXPECT_EQ(results[0].AsString(), "player-9");
  EXPECT_EQ(results[1].AsBool(), true);
  EXPECT_EQ(results[2].AsBool(), false);
  EXPECT_TRUE(results[3].IsNil());
  EXPECT_EQ(results[4].AsBool(), true);
  EXPECT_EQ(results[5].AsBool(), false);
  EXPECT_EQ(results[6].AsBool(), true);
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre("Login(player-9)", R"(Track(FirstTime, tutorial, t-1, {"step":1}))",
                          "Track(Updatable, order, o-1, null)", R"(Track(Overwritable, order, o-1, {"n":2}))",
                          "TimeEvent(level)", "OptOutTracking", "EnableTracking(true)", "Flush",
                          "CalibrateTime(1700000000000)", "CalibrateTimeWithNtp(ntp.example)", "Logout"));
}

}  // namespace
}  // namespace kestrin::runtime
