#include "runtime/sdk/hub/sdk_component.h"

#include <fstream>

#include "engine/assets/scene_file.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/runtime_registry.h"
#include "runtime/sdk/hub/sdk_start.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SDKComponentTest : public testing::SdkWorldTest {
 protected:
  SDKComponentTest() {
    SetConfig("TGAAppID", "test-app-id");
    SetConfig("TGAServerUrl", "https://receiver.example");
    SetConfig("TGAMode", "0");
    SetConfig("AFDevKey", "test-af-key");
    SetConfig("AFiOSAppID", "id0000");
    SetConfig("AFLogEnable", "false");
    SetConfig("AdLogEnable", "false");
    SetConfig("ApplovinSDKKey", "test-max-key");
    SetConfig("Offerwall_Tapjoy_all", "0");
    AddLua();
    Add<ProcedureComponent>();
  }

  // Every bridge on the root object, referenced by the hub.
  void AddEveryBridge() {
    sdk->m_TGAHelper = AddAnalytics();
    sdk->m_AFHelper = Add<AFHelper>();
    sdk->m_FirebaseHelper = Add<FirebaseHelper>();
    sdk->m_FBHelper = Add<FBHelper>();
    sdk->m_MAXHelper = Add<MAXHelper>();
    sdk->m_TopOnHelper = Add<TopOnHelper>();
    sdk->m_AppleHelper = Add<AppleHelper>();
    sdk->m_TapJoyHelper = Add<TapJoyHelper>();
    sdk->m_CMPHelper = Add<CMPHelper>();
    sdk->m_ATTHelper = Add<ATTHelper>();
    sdk->m_AppReviewHelper = Add<AppReviewHelper>();
    sdk->m_TAPHelper = Add<TapHelper>();
  }

  std::vector<std::string> FlagsOf() const {
    return {sdk->KestrinCmp_Module_is_null ? "cmp null" : "cmp started",
            sdk->MaxSdk_Module_is_null ? "max null" : "max started",
            sdk->TopOnSdk_Module_is_null ? "topon null" : "topon started"};
  }

  SDKComponent* sdk = Add<SDKComponent>();
};

TEST_F(SDKComponentTest, LaunchStartsEveryBridgeInOrderThenSendsInitFinishOnce) {
  AddEveryBridge();
  sdk->m_TestFirebaseCrashlytics = true;
  StartSdkBridges(*sdk);

  EXPECT_THAT(Lines(LogChannel::Error), IsEmpty());
  EXPECT_THAT(FlagsOf(), ElementsAre("cmp started", "max started", "topon null"));
  EXPECT_TRUE(sdk->GetFirebaseHelper()->TestFirebaseCrashlytics());
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre("StartThinkingAnalytics(test-app-id, https://receiver.example, Normal, Local)",
                          "EnableAutoTrack(51)", "EnableTracking(true)", "EnableLog(false)", "Track(SDK_INIT_FINISH)"));
  ASSERT_EQ(analytics_->Events().size(), 1u);
  EXPECT_TRUE(analytics_->Events()[0].properties.is_null());
}

TEST_F(SDKComponentTest, EveryMissingBridgeIsNamedInLaunchOrderAndTheOthersStillStart) {
  sdk->m_TGAHelper = AddAnalytics();
  StartSdkBridges(*sdk);
  EXPECT_THAT(Lines(LogChannel::Error),
              ElementsAre("AF Helper 无效。", "Firebase Helper 无效。", "FB Helper 无效。", "MAX Helper 无效。",
                          "Apple Helper 无效。", "TapJoy Helper 无效。", "CMP Helper 无效。"));
  EXPECT_THAT(FlagsOf(), ElementsAre("cmp null", "max null", "topon null"));
  EXPECT_THAT(analytics_->Calls(), Contains("Track(SDK_INIT_FINISH)"));
}

TEST_F(SDKComponentTest, MissingAdBridgeLeavesItsFlagAndTheLaterBridgesStart) {
  AddEveryBridge();
  sdk->m_MAXHelper = nullptr;
  StartSdkBridges(*sdk);
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("MAX Helper 无效。"));
  EXPECT_THAT(FlagsOf(), ElementsAre("cmp started", "max null", "topon null"));
}

TEST_F(SDKComponentTest, ABridgeWhoseKeyIsMissingIsNamedAndTheOthersStillStart) {
  struct Case {
    const char* key;
    const char* line;
  };
  for (const Case& c : {Case{"TGAAppID", "InitTGA 启动失败: 配置项'TGAAppID'不存在。"},
                        Case{"ApplovinSDKKey", "InitMAX 启动失败: 配置项'ApplovinSDKKey'不存在。"},
                        Case{"Offerwall_Tapjoy_all", "InitTapJoy 启动失败: 配置项'Offerwall_Tapjoy_all'不存在。"}}) {
    SCOPED_TRACE(c.key);
    KestrinComponentsGroup::Find<ConfigComponent>()->Manager().RemoveConfig(c.key);
    AddEveryBridge();
    log().Clear();
    EXPECT_NO_THROW(StartSdkBridges(*sdk));
    // Bridges started later may report what they miss of the failed one (attribution reads
    // the analytics id), so the failure's own line is looked for, not counted alone.
    EXPECT_THAT(Lines(LogChannel::Error), Contains(c.line));
    EXPECT_FALSE(sdk->KestrinCmp_Module_is_null);  // the last bridge started
    SetConfig(c.key, "0");
    sdk->KestrinCmp_Module_is_null = true;
  }
}

TEST_F(SDKComponentTest, WithoutTheAnalyticsBridgeNoEventIsSent) {
  AddEveryBridge();
  sdk->m_TGAHelper = nullptr;
  StartSdkBridges(*sdk);
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("TGA Helper 无效。"));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
}

TEST_F(SDKComponentTest, TrackingSwitchIsCopiedBeforeTheAnalyticsBridgeStarts) {
  AddEveryBridge();
  sdk->m_TGADisable = true;
  sdk->InitTGA();
  EXPECT_TRUE(sdk->GetTGAHelper()->Disable());
  EXPECT_THAT(analytics_->Calls(), Contains("EnableTracking(false)"));
}

TEST_F(SDKComponentTest, EntryPointsWithoutABridgeChangeNothing) {
  AddEveryBridge();
  sdk->InitATT();
  sdk->InitTopOn();
  sdk->InitTapTap();
  EXPECT_THAT(log().Lines(), IsEmpty());
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_THAT(FlagsOf(), ElementsAre("cmp null", "max null", "topon null"));
}

TEST_F(SDKComponentTest, EmptyOrDestroyedReferencesReadAsNull) {
  EXPECT_EQ(sdk->GetAFHelper(), nullptr);
  sdk->m_AFHelper = Add<AFHelper>();
  world().DestroyImmediate(sdk->GetAFHelper());
  EXPECT_EQ(sdk->GetAFHelper(), nullptr);
  sdk->InitAF();
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("AF Helper 无效。"));
}

TEST_F(SDKComponentTest, ScriptsSeeTheHub) {
  AddEveryBridge();
  sdk->m_MAXHelper = nullptr;
  SetLuaGlobal("sdk", sdk);
  SetLuaGlobal("tga", sdk->GetTGAHelper());
  auto results = RunLua(R"(
    sdk:InitCMP()
    sdk.TopOnSdk_Module_is_null = false
    return sdk.TGAHelper == tga, sdk.MAXHelper, sdk.IsOpenGDPR, sdk.KestrinCmp_Module_is_null,
           sdk.MaxSdk_Module_is_null, tostring(sdk.AFHelper), tostring(sdk.TAPHelper)
  )");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_TRUE(results[1].IsNil());
  EXPECT_EQ(results[2].AsBool(), true);
  EXPECT_EQ(results[3].AsBool(), false);
  EXPECT_EQ(results[4].AsBool(), true);
  EXPECT_THAT(*results[5].AsString(), ::testing::HasSubstr("Kestrin.Runtime.AFHelper"));
  EXPECT_THAT(*results[6].AsString(), ::testing::HasSubstr("Kestrin.Runtime.TapHelper"));
  EXPECT_FALSE(sdk->TopOnSdk_Module_is_null);
}

TEST_F(SDKComponentTest, BootSceneSetsTheReferencesAndOptions) {
  RegisterRuntimeTypes();
  std::ofstream(gameFolder() / "boot.json") << R"({ "objects": [ { "name": "Boot", "components": [
      { "type": "Kestrin.Runtime.TGAHelper", "id": "tga", "fields": { "EnableEditorTgaLog": true } },
      { "type": "Kestrin.Runtime.CMPHelper", "id": "cmp" },
      { "type": "Kestrin.Runtime.SDKComponent", "id": "hub", "fields": {
          "m_TGAHelper": { "ref": "tga" }, "m_CMPHelper": { "ref": "cmp" },
          "m_IsOpenGDPR": false, "m_TGADisable": true } } ] } ] })";
  KestrinComponentsGroup::Clear();
  engine::LoadSceneFile(engine(), gameFolder() / "boot.json", "boot.json");
  auto* hub = KestrinComponentsGroup::Find<SDKComponent>();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->GetTGAHelper(), KestrinComponentsGroup::Find<TGAHelper>());
  EXPECT_TRUE(hub->GetTGAHelper()->EnableEditorTgaLog);
  EXPECT_EQ(hub->GetCMPHelper(), KestrinComponentsGroup::Find<CMPHelper>());
  EXPECT_EQ(hub->GetMAXHelper(), nullptr);
  EXPECT_FALSE(hub->IsOpenGDPR());
  EXPECT_TRUE(hub->m_TGADisable);
}

}  // namespace
}  // namespace kestrin::runtime
