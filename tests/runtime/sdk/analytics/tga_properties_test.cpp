#include <string>

#include "runtime/sdk/analytics/tga_helper.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TGAPropertiesTest : public testing::SdkWorldTest {
 protected:
  void Start() { StartAnalytics(tga); }

  TGAHelper* tga = AddAnalytics();
};

// ---- the distinct id ----

TEST_F(TGAPropertiesTest, DistinctIdNeedsInitThenComesFromAndGoesToTheSdk) {
  EXPECT_EQ(tga->DistinctID(), std::nullopt);
  tga->SetDistinctID("early");
  EXPECT_THAT(Lines(LogChannel::Error),
              ElementsAre("TGA 还未初始化，不可进行相关操作。", "TGA 还未初始化，不可进行相关操作。"));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());

  Start();
  EXPECT_EQ(tga->DistinctID(), "stand-in-distinct-id");
  tga->SetDistinctID("player-7");
  EXPECT_EQ(tga->DistinctID(), "player-7");
  EXPECT_THAT(analytics_->Calls(), ElementsAre("Identify(player-7)"));
  EXPECT_THAT(Lines(LogChannel::Error), IsEmpty());
}

// ---- static (super) properties ----

TEST_F(TGAPropertiesTest, StaticStoreChangesPushTheWholeStore) {
  tga->AddStaticCommonEventProperty("a", int32_t{1});
  tga->AddStaticCommonEventProperty("b", "x");
  tga->AddStaticCommonEventProperty("a", int32_t{2});  // present: stays 1
  tga->ModifyStaticCommonEventProperty("b", "y");
  tga->ModifyStaticCommonEventProperty("c", "absent");  // absent: nothing
  tga->RemoveStaticCommonEventProperty("a");
  tga->RemoveStaticCommonEventProperty("a");  // absent now: nothing
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre(R"(SetSuperProperties({"a":1}))", R"(SetSuperProperties({"a":1,"b":"x"}))",
                          R"(SetSuperProperties({"a":1,"b":"x"}))", R"(SetSuperProperties({"a":1,"b":"y"}))",
                          "UnsetSuperProperty(a)", R"(SetSuperProperties({"b":"y"}))"));
  EXPECT_EQ(analytics_->SuperProperties(), nlohmann::ordered_json::parse(R"({"b":"y"})"));
  EXPECT_EQ(tga->StaticCommonEventProperties(), (TgaProperties{{"b", "y"}}));

  analytics_->Clear();
  tga->RemoveAllStaticCommonEventProperties();
  EXPECT_THAT(analytics_->Calls(), ElementsAre("ClearSuperProperties", "SetSuperProperties({})"));
  EXPECT_THAT(tga->StaticCommonEventProperties(), IsEmpty());
}

TEST_F(TGAPropertiesTest, StaticStoreThatFailsTheCheckChangesHereOnly) {
  tga->AddStaticCommonEventProperty("long", std::string(2049, 'a'));
  tga->AddStaticCommonEventProperty("gone", nullptr);
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_EQ(tga->StaticCommonEventProperties().size(), 2u);
  EXPECT_EQ(log().Texts(LogChannel::Warning).size(), 2u);

  // Once it passes again, the null-valued entry leaves the store and the rest is pushed.
  tga->RemoveStaticCommonEventProperty("long");
  EXPECT_THAT(analytics_->Calls(), ElementsAre("UnsetSuperProperty(long)", "SetSuperProperties({})"));
  EXPECT_THAT(tga->StaticCommonEventProperties(), IsEmpty());
}

TEST_F(TGAPropertiesTest, EmptyNamesAreRefusedWithTheirStoresMessage) {
  tga->AddStaticCommonEventProperty("", "v");
  tga->ModifyStaticCommonEventProperty("", "v");
  tga->RemoveStaticCommonEventProperty("");
  tga->InstallUserPropertySetOnce("", "v");
  const char* kStatic = "TGA 静态公共事件属性名称 propertyName 无效。";
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre(kStatic, kStatic, kStatic, "TGA 用户属性名称 propertyName 无效。"));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_THAT(tga->UserPropertiesSetOnce(), IsEmpty());
}

// ---- dynamic common properties ----

TEST_F(TGAPropertiesTest, DynamicStoreChangesRegisterTheProviderWhenTheStorePasses) {
  tga->AddDynamicCommonEventProperty("a", int32_t{1});
  tga->AddDynamicCommonEventProperty("a", int32_t{2});  // present: stays 1
  tga->ModifyDynamicCommonEventProperty("absent", 1);   // absent: nothing
  tga->ModifyDynamicCommonEventProperty("a", int32_t{3});
  tga->AddOrModifyDynamicCommonEventProperty("b", "x");  // no SDK call
  tga->RemoveDynamicCommonEventProperty("absent");
  tga->RemoveDynamicCommonEventProperty("b");
  const char* kRegister = "SetDynamicSuperProperties(provider)";
  EXPECT_THAT(analytics_->Calls(), ElementsAre(kRegister, kRegister, kRegister, kRegister));
  EXPECT_EQ(tga->DynamicCommonEventProperties(), (TgaProperties{{"a", int32_t{3}}}));

  analytics_->Clear();
  tga->AddDynamicCommonEventProperty("long", std::string(2049, 'x'));  // fails: not registered
  tga->RemoveAllDynamicCommonEventProperties();                        // registers whatever the check
  EXPECT_THAT(analytics_->Calls(), ElementsAre(kRegister));
  EXPECT_THAT(tga->DynamicCommonEventProperties(), IsEmpty());

  analytics_->Clear();
  log().Clear();
  tga->AddDynamicCommonEventProperty("", 1);
  tga->RemoveDynamicCommonEventProperty("");
  tga->ModifyDynamicCommonEventProperty("", 1);
  tga->AddOrModifyDynamicCommonEventProperty("", 1);
  const char* kPlain = "动态公共事件属性名称 propertyName 无效。";
  const char* kTga = "TGA 动态公共事件属性名称 propertyName 无效。";
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre(kPlain, kPlain, kTga, kTga));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
}

TEST_F(TGAPropertiesTest, ScriptsKeepTheDynamicStoreUpToDateBeforeEachEvent) {
  AddLua();
  SetLuaGlobal("tga", tga);
  RunLua(R"(
    local n = 0
    tga:RegisterDynamicProperty(function() n = n + 1 tga:AddOrModifyDynamicCommonEventProperty("n", n) end)
    tga:EnableUpdateDynamicProperty(true)
    tga:Track("one")
    tga:Track("two")
    tga:RemoveDynamicCommonEventProperty("gone")
  )");
  auto events = analytics_->Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].dynamicProperties, nlohmann::ordered_json::parse(R"({"n":1})"));
  EXPECT_EQ(events[1].dynamicProperties, nlohmann::ordered_json::parse(R"({"n":2})"));
  auto results = RunLua("return tga.DynamicCommonEventProperties.n, tga:GetDynamicSuperProperties().n");
  EXPECT_EQ(results[0].AsInteger(), 2);
  EXPECT_EQ(results[1].AsInteger(), 2);
}

// ---- user properties set once ----

TEST_F(TGAPropertiesTest, SetOnceKeepsTheFirstValueAndSendsTheWholeStoreOnRequest) {
  tga->InstallUserPropertySetOnce("first_level", int32_t{3});
  tga->InstallUserPropertySetOnce("first_level", int32_t{9});
  tga->InstallUserPropertySetOnce("origin", "store");
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  tga->GenerateAllUserPropertiesSetOnce();
  EXPECT_THAT(analytics_->Calls(), ElementsAre(R"(UserSetOnce({"first_level":3,"origin":"store"}))"));

  analytics_->Clear();
  tga->InstallUserPropertySetOnce("bad", 1e13);
  tga->GenerateAllUserPropertiesSetOnce();
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_EQ(log().Texts(LogChannel::Warning).size(), 1u);
}

// ---- attribution data ----

TEST_F(TGAPropertiesTest, ConversionDataBecomeSetOnceAndStaticPropertiesAsText) {
  tga->InstallUserPropertySetOnce("staged", true);
  tga->AddStaticCommonEventProperty("af_channel", "kept");
  analytics_->Clear();
  TgaProperties conversion = {{"ad_id", int32_t{12}}, {"campaign", nullptr},   {"af_status", "Non-organic"},
                              {"other", "x"},         {"af_siteid", 1.5},      {"media_source", "fb"},
                              {"af_channel", "new"},  {"adset_id", int64_t{5}}};
  tga->SetConversionDatasAsUserPropertiesSetOnce(&conversion);
  tga->SetConversionDatasAsStaticCommonEventProperty(&conversion);
  EXPECT_THAT(
      analytics_->Calls(),
      ElementsAre(
          R"(UserSetOnce({"staged":true,"af_status":"Non-organic","media_source":"fb","adset_id":"5","ad_id":"12","af_siteid":"1.5"}))",
          R"(SetSuperProperties({"af_channel":"kept","media_source":"fb"}))",
          R"(SetSuperProperties({"af_channel":"kept","media_source":"fb"}))"));

  analytics_->Clear();
  tga->SetConversionDatasAsUserPropertiesSetOnce(nullptr);
  tga->SetConversionDatasAsStaticCommonEventProperty(nullptr);
  const char* kNull = "TGA 有AF传入的归因数据 conversionData 无效。";
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre(kNull, kNull));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
}

// ---- Lua surface ----

TEST_F(TGAPropertiesTest, ScriptsUseTheStoresAndTheDistinctId) {
  AddLua();
  SetLuaGlobal("tga", tga);
  Start();
  auto results = RunLua(R"(
    tga:AddStaticCommonEventProperty("level", 4)
    tga:AddStaticCommonEventProperty("tags", {"a", "b"})
    tga:InstallUserPropertySetOnce("origin", "store")
    tga:GenerateAllUserPropertiesSetOnce()
    tga:SetConversionDatasAsUserPropertiesSetOnce({af_status = "Organic"})
    tga:SetConversionDatasAsStaticCommonEventProperty(nil)
    tga.DistinctID = "from-lua"
    local s = tga.StaticCommonEventProperties
    return s.level, s.tags[2], tga.UserPropertiesSetOnce.af_status, tga.DistinctID
  )");
  EXPECT_EQ(results[0].AsInteger(), 4);
  EXPECT_EQ(results[1].AsString(), "b");
  EXPECT_EQ(results[2].AsString(), "Organic");
  EXPECT_EQ(results[3].AsString(), "from-lua");
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre(R"(SetSuperProperties({"level":4}))", R"(SetSuperProperties({"level":4,"tags":["a","b"]}))",
                          R"(UserSetOnce({"origin":"store"}))",
                          R"(UserSetOnce({"origin":"store","af_status":"Organic"}))", "Identify(from-lua)"));
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("TGA 有AF传入的归因数据 conversionData 无效。"));
}

}  // namespace
}  // namespace kestrin::runtime
