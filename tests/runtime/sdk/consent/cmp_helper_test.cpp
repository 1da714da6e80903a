#include "runtime/sdk/consent/cmp_helper.h"

#include "runtime/root/procedures/procedure_component.h"
#include "runtime/sdk/hub/sdk_component.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::sdk::ConsentStatus;
using engine::sdk::FormError;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CMPHelperTest : public testing::SdkWorldTest {
 protected:
  CMPHelperTest() {
    StartDispatcher();
    SetConfig("AdLogEnable", "false");
    AddLua();
    Add<ProcedureComponent>();
    hub->m_TGAHelper = AddAnalytics();
    hub->m_MAXHelper = ads = Add<MAXHelper>();
    ads->SetSdk(adSdk);
    hub->m_CMPHelper = cmp;
    cmp->SetSdk(sdk);
  }

  // A callback that notes what it hears.
  CMPHelper::Callback Note() {
    return [this](bool ok, const std::optional<std::string>& message) {
      heard.push_back(std::string(ok ? "true " : "false ") + message.value_or("null"));
    };
  }
  // Lets the platform's answers reach the main thread.
  void Pump() { Frame(3); }

  SDKComponent* hub = Add<SDKComponent>();
  MAXHelper* ads = nullptr;
  CMPHelper* cmp = Add<CMPHelper>();
  std::shared_ptr<engine::sdk::ConsentSdkStandIn> sdk = std::make_shared<engine::sdk::ConsentSdkStandIn>();
  std::shared_ptr<engine::sdk::AdSdkStandIn> adSdk = std::make_shared<engine::sdk::AdSdkStandIn>();
  std::vector<std::string> heard;
};

TEST_F(CMPHelperTest, LaunchUpdatesThenShowsTheConsentFormAndKeepsTheResult) {
  sdk->SetStatus(ConsentStatus::Obtained);
  EXPECT_TRUE(cmp->Init());
  EXPECT_TRUE(cmp->InUpdate());
  EXPECT_THAT(sdk->Calls(), ElementsAre("Update"));
  Pump();
  EXPECT_THAT(sdk->Calls(), ElementsAre("Update", "LoadAndShowConsentFormIfRequired"));
  EXPECT_TRUE(cmp->GDPROver());
  EXPECT_FALSE(cmp->InShowConsent());
  EXPECT_TRUE(cmp->IsCMPUpdateResultNeedCallbackToLuaOnLuaBinding);
  EXPECT_TRUE(cmp->CMPUpdateResultIsSuccess());
  EXPECT_THAT(TakeEvents(),
              ElementsAre(R"(kestrin_gdpr_open {"kestrin_force_open":false})",
                          R"(kestrin_gdpr_result {"kestrin_consent":"Obtained","kestrin_force_open":false})",
                          R"(CMP_Set_GDPR {"GDPR_State":1})"));
  EXPECT_THAT(adSdk->Calls(), ElementsAre("SetVerboseLogging(true)"));
  // Outside develop mode no debug settings are made.
  EXPECT_EQ(sdk->LastParameters()->debugSettings.debugGeography, engine::sdk::DebugGeography::Disabled);
  EXPECT_THAT(sdk->LastParameters()->debugSettings.testDeviceHashedIds, IsEmpty());
}

TEST_F(CMPHelperTest, FailedLaunchUpdateShowsNoFormAndKeepsTheError) {
  sdk->SetUpdateError(FormError{3, "offline"});
  cmp->Init();
  Pump();
  EXPECT_THAT(sdk->Calls(), ElementsAre("Update"));
  EXPECT_FALSE(cmp->CMPUpdateResultIsSuccess());
  ASSERT_TRUE(cmp->CMPUpdateResultFormErrorInfo());
  EXPECT_EQ(cmp->CMPUpdateResultFormErrorInfo()->message, "offline");
  EXPECT_THAT(TakeEvents(), ElementsAre(R"(kestrin_gdpr_update {"kestrin_update_error":"offline"})"));
}

TEST_F(CMPHelperTest, RefusalsAnswerAtOnce) {
  // Before Init has succeeded, and with the switch off, consent handling is skipped.
  cmp->ShowGDPR(Note(), false);
  hub->m_IsOpenGDPR = false;
  EXPECT_TRUE(cmp->Init());
  cmp->ShowGDPR(Note(), true);
  cmp->ShowGDPR(nullptr, true);
  EXPECT_THAT(heard, ElementsAre("false GDPR未开启，跳过。", "false GDPR未开启，跳过。"));
  EXPECT_THAT(sdk->Calls(), IsEmpty());
  heard.clear();

  hub->m_IsOpenGDPR = true;
  cmp->ShowGDPR(Note(), false);  // updates first
  cmp->ShowGDPR(Note(), false);
  EXPECT_THAT(heard, ElementsAre("false 正在请求GDPR信息中。"));
  Frame();  // the update is back: the form is up
  ASSERT_TRUE(cmp->InShowConsent());
  cmp->ShowGDPR(Note(), true);
  EXPECT_THAT(heard, ElementsAre("false 正在请求GDPR信息中。", "false GDPR窗口正在显示中。"));
}

TEST_F(CMPHelperTest, ShowBeforeAnyUpdateWithNoFormNeededAnswersOnce) {
  sdk->SetUpdateError(FormError{1, "down"});
  cmp->Init();
  Pump();
  TakeEvents();
  sdk->SetUpdateError(std::nullopt);
  cmp->ShowGDPR(Note(), false);
  Pump();
  EXPECT_THAT(heard, ElementsAre("true null"));
  EXPECT_THAT(TakeEvents(),
              ElementsAre(R"(kestrin_gdpr_open {"kestrin_force_open":false})",
                          R"(kestrin_gdpr_result {"kestrin_consent":"NotRequired","kestrin_force_open":false})"));
  EXPECT_THAT(adSdk->Calls(), IsEmpty());  // NotRequired: the ad SDK hears nothing
}

TEST_F(CMPHelperTest, ForcedShowBeforeAnUpdateUpdatesThenShowsThePrivacyForm) {
  sdk->SetUpdateError(FormError{1, "down"});
  cmp->Init();
  Pump();
  cmp->ShowGDPR(Note(), true);
  Pump();
  EXPECT_THAT(heard, ElementsAre("false down"));
  EXPECT_THAT(sdk->Calls(), ElementsAre("Update", "Update"));

  sdk->SetUpdateError(std::nullopt);
  sdk->SetStatus(ConsentStatus::Required);
  heard.clear();
  TakeEvents();
  cmp->ShowGDPR(Note(), true);
  Pump();
  EXPECT_THAT(sdk->Calls(), ElementsAre("Update", "Update", "Update", "ShowPrivacyOptionsForm"));
  EXPECT_THAT(heard, ElementsAre("true null"));
  EXPECT_THAT(TakeEvents(),
              ElementsAre(R"(kestrin_gdpr_open {"kestrin_force_open":true})",
                          R"(kestrin_gdpr_result {"kestrin_consent":"Required","kestrin_force_open":true})",
                          R"(CMP_Set_GDPR {"GDPR_State":2})"));
  EXPECT_THAT(adSdk->Calls(), ElementsAre("SetVerboseLogging(false)"));
}

TEST_F(CMPHelperTest, FormErrorReachesTheEventAndTheCallback) {
  sdk->SetFormError(FormError{2, "form failed"});
  cmp->Init();
  Pump();
  TakeEvents();
  cmp->ShowGDPR(Note(), false);
  Pump();
  EXPECT_THAT(heard, ElementsAre("false form failed"));
  EXPECT_THAT(TakeEvents(),
              ElementsAre(R"(kestrin_gdpr_open {"kestrin_force_open":false,"kestrin_open_error":"form failed"})"));
}

TEST_F(CMPHelperTest, WithoutTheAdBridgeTheStateIsStillSent) {
  hub->m_MAXHelper = nullptr;
  sdk->SetStatus(ConsentStatus::Obtained);
  cmp->Init();
  Pump();
  EXPECT_THAT(TakeEvents(), ::testing::Contains(R"(CMP_Set_GDPR {"GDPR_State":1})"));
  EXPECT_THAT(adSdk->Calls(), IsEmpty());
}

TEST_F(CMPHelperTest, MissingComponentsStopInit) {
  KestrinComponentsGroup::Clear();
  auto* lone = Add<CMPHelper>();
  EXPECT_FALSE(lone->Init());
  EXPECT_THAT(Lines(engine::LogChannel::Error), ElementsAre("Config Component 无效。"));
  lone->ShowGDPR(Note(), false);
  EXPECT_THAT(heard, ElementsAre("false GDPR未开启，跳过。"));
}

TEST_F(CMPHelperTest, TestDeviceIdsLoseTheirBlanks) {
  struct Case {
    std::string text;
    std::vector<std::string> ids;
  };
  for (const auto& c :
       std::vector<Case>{{" a , b ", {"a", "b"}}, {"", {}}, {"a,,b\t\r\n", {"a", "", "b"}}, {",", {"", ""}}})
    EXPECT_EQ(CMPHelper::ParseTestDeviceIds(c.text), c.ids) << c.text;
}

TEST_F(CMPHelperTest, ScriptsShowAndReadTheResult) {
  SetLuaGlobal("cmp", cmp);
  auto results = RunLua(R"(
    seen = {}
    cmp:ShowGDPR(function(ok, message) seen[#seen + 1] = tostring(ok) .. " " .. tostring(message) end, false)
    cmp:ShowGDPR(nil, false)
    return seen[1], cmp.GDPROver, cmp.CMPUpdateResultFormErrorInfo
  )");
  EXPECT_EQ(*results[0].AsString(), "false GDPR未开启，跳过。");
  EXPECT_EQ(results[1].AsBool(), false);
  EXPECT_TRUE(results[2].IsNil());
}

TEST_F(CMPHelperTest, TrackingPermissionDoesNothingHere) {
  auto* att = Add<ATTHelper>();
  bool called = false;
  att->DeterminePrivacyPermissions([&called] { called = true; });
  EXPECT_FALSE(att->Init());
  EXPECT_FALSE(called);
  EXPECT_FALSE(att->IDFA());
}

}  // namespace
}  // namespace kestrin::runtime
