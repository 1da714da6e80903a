#include "runtime/sdk/attribution/af_helper.h"

#include <map>

#include "runtime/sdk/attribution/af_replay.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using json = nlohmann::ordered_json;
using Received = std::map<std::string, std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AFHelperTest : public testing::SdkWorldTest {
 protected:
  AFHelperTest() { SetLuaGlobal("af", af); }

  // Binds the two callbacks as the Lua binding step does; each records the tables it gets.
  void BindCallbacks() {
    RunLua("conversions, deeplinks = {}, {}");
    lua->LuaAFConversionDatasFromCSEventDelegate =
        engine::lua::Function(RunLua("return function(t) conversions[#conversions + 1] = t end")[0]);
    lua->LuaAFDeepLinkDatasFromCSEventDelegate =
        engine::lua::Function(RunLua("return function(t) deeplinks[#deeplinks + 1] = t end")[0]);
  }

  // Every table the named recorder received, as key-to-text maps.
  std::vector<Received> Calls(const std::string& recorder) {
    std::vector<Received> calls;
    engine::lua::Table list(RunLua("return " + recorder)[0]);
    for (size_t i = 1; i <= list.Length(); ++i) {
      Received received;
      list.RawGet<engine::lua::Table>(static_cast<lua_Integer>(i))
          .ForEach([&](const engine::lua::Value& key, const engine::lua::Value& value) {
            received[*key.AsString()] = value.AsString().value_or("<not text>");
          });
      calls.push_back(received);
    }
    return calls;
  }

  LuaComponent* lua = AddLua();
  AFHelper* af = Add<AFHelper>();
};

// ---- deep-link data ----

struct MergeCase {
  const char* name;
  const char* datas;
  bool deferred;
  bool merge;  // "HasRewardMerge" = "1" expected
};

class AFRewardMergeTest : public AFHelperTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(AFRewardMergeTest, HasRewardMergeFollowsCustomKeysDeferralAndStatus) {
  const MergeCase& c = GetParam();
  BindCallbacks();
  af->SetDeepLinkDatas(json::parse(c.datas));
  af->DoOnGetDeepLinkDatas(c.deferred);
  auto calls = Calls("deeplinks");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["deferred"], c.deferred ? "1" : "0");
  if (c.merge)
    EXPECT_EQ(calls[0]["HasRewardMerge"], "1");
  else
    EXPECT_EQ(calls[0].count("HasRewardMerge"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AFRewardMergeTest,
    ::testing::Values(
        MergeCase{"AppOpenWithCustomKeyWhateverTheStatus", R"({"custom_gift":"7","af_status":"Organic"})", false, true},
        MergeCase{"AppOpenWithCustomKeyNoStatus", R"({"custom_gift":"7"})", false, true},
        MergeCase{"DeferredNonOrganic", R"({"custom_gift":"7","af_status":"Non-organic"})", true, true},
        MergeCase{"DeferredOrganic", R"({"custom_gift":"7","af_status":"Organic"})", true, false},
        MergeCase{"DeferredWithoutStatus", R"({"custom_gift":"7"})", true, false},
        MergeCase{"DeferredStatusOfOtherCase", R"({"custom_gift":"7","af_status":"non-organic"})", true, false},
        MergeCase{"DeferredNullStatus", R"({"custom_gift":"7","af_status":null})", true, false},
        MergeCase{"NoCustomKey", R"({"campaign":"c","af_status":"Non-organic"})", false, false},
        MergeCase{"CustomKeyWithNullValue", R"({"custom_gift":null})", false, false},
        MergeCase{"KeyThatOnlyContainsCustom", R"({"my_custom_gift":"7"})", false, false}),
    [](const ::testing::TestParamInfo<MergeCase>& param) { return std::string(param.param.name); });

TEST_F(AFHelperTest, DeepLinkTableHoldsOnlyItsKeysAsText) {
  BindCallbacks();
  af->SetDeepLinkDatas(json::parse(R"({"custom_a":1.5,"campaign":"spring","shortlink":"s","media_source":"m",
      "af_status":"Organic","is_first_launch":true,"other":"x","":"empty","custom_null":null,"custom_n":12})"));
  af->DoOnGetDeepLinkDatas(false);
  EXPECT_THAT(Calls("deeplinks"), ElementsAre(Received{{"custom_a", "1.5"},
                                                       {"campaign", "spring"},
                                                       {"shortlink", "s"},
                                                       {"media_source", "m"},
                                                       {"af_status", "Organic"},
                                                       {"is_first_launch", "True"},
                                                       {"custom_n", "12"},
                                                       {"deferred", "0"},
                                                       {"HasRewardMerge", "1"}}));
}

TEST_F(AFHelperTest, DeepLinkBeforeBindingWaitsAndIsReplayedOnceWithItsDeferredFlag) {
  af->SetDeepLinkDatas(json::parse(R"({"custom_gift":"7","af_status":"Non-organic"})"));
  af->DoOnGetDeepLinkDatas(true);
  EXPECT_TRUE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_TRUE(af->IsDeferredDeepLinkDatas);

  BindCallbacks();
  ReplayDeepLinkDatasOnLuaBinding(*af);
  ReplayDeepLinkDatasOnLuaBinding(*af);
  EXPECT_FALSE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
  auto calls = Calls("deeplinks");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["deferred"], "1");
  EXPECT_EQ(calls[0]["HasRewardMerge"], "1");
}

TEST_F(AFHelperTest, DeepLinkWithoutDataWaitsEvenWhenBound) {
  BindCallbacks();
  af->DoOnGetDeepLinkDatas(true);
  EXPECT_TRUE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_TRUE(af->IsDeferredDeepLinkDatas);
  EXPECT_THAT(Calls("deeplinks"), IsEmpty());
}

// ---- conversion data ----

TEST_F(AFHelperTest, ConversionTableHoldsEveryEntryAsText) {
  BindCallbacks();
  af->SetConversionDatas(
      json::parse(R"({"af_status":"Non-organic","is_first_launch":false,"cost":0.25,"n":3,"nested":{"a":1},
                      "gone":null,"":"x"})"));
  af->DoOnGetConversionDatas();
  EXPECT_THAT(Calls("conversions"), ElementsAre(Received{{"af_status", "Non-organic"},
                                                         {"is_first_launch", "False"},
                                                         {"cost", "0.25"},
                                                         {"n", "3"},
                                                         {"nested", R"({"a":1})"}}));
  EXPECT_FALSE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
}

TEST_F(AFHelperTest, ConversionBeforeBindingWaitsAndIsReplayedExactlyOnce) {
  af->SetConversionDatas(json::parse(R"({"af_status":"Organic"})"));
  af->DoOnGetConversionDatas();
  EXPECT_TRUE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);

  BindCallbacks();
  EXPECT_THAT(Calls("conversions"), IsEmpty());
  ReplayConversionDatasOnLuaBinding(*af);
  ReplayConversionDatasOnLuaBinding(*af);
  EXPECT_FALSE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_THAT(Calls("conversions"), ElementsAre(Received{{"af_status", "Organic"}}));
}

TEST_F(AFHelperTest, WithNoConversionDataNothingIsCalledAndNothingWaits) {
  af->DoOnGetConversionDatas();
  EXPECT_FALSE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
  BindCallbacks();
  af->DoOnGetConversionDatas();
  EXPECT_THAT(Calls("conversions"), IsEmpty());
}

TEST_F(AFHelperTest, ReplayClearsTheFlagWhenTheScriptFails) {
  af->SetConversionDatas(json::parse(R"({"a":"b"})"));
  af->DoOnGetConversionDatas();
  lua->LuaAFConversionDatasFromCSEventDelegate =
      engine::lua::Function(RunLua("return function() error('script failed') end")[0]);
  EXPECT_THROW(ReplayConversionDatasOnLuaBinding(*af), engine::lua::LuaError);
  EXPECT_FALSE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
}

TEST_F(AFHelperTest, StoredDataMustBeObjects) {
  EXPECT_THROW(af->SetConversionDatas(json::array()), std::invalid_argument);
  EXPECT_THROW(af->SetDeepLinkDatas(json("text")), std::invalid_argument);
  EXPECT_FALSE(af->ConversionDatas().has_value());
}

// Values nested deeper than the JSON limit would exhaust the stack when turned into text.
TEST_F(AFHelperTest, DataNestedTooDeepAreRefusedAndTheOldDataStay) {
  struct Case {
    const char* name;
    int depth;  // arrays in the value of "custom_x"
    bool accepted;
  };
  const Case cases[] = {{"255 levels", 255, true}, {"256 levels", 256, false}, {"300,000 levels", 300000, false}};
  BindCallbacks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    af->SetConversionDatas(json::parse(R"({"a":"b"})"));
    af->SetDeepLinkDatas(json::parse(R"({"custom_x":"1"})"));
    std::string text = R"({"custom_x":)" + std::string(c.depth, '[') + std::string(c.depth, ']') + "}";
    if (c.accepted) {
      af->SetConversionDatas(json::parse(text));
      af->SetDeepLinkDatas(json::parse(text));
    } else {
      EXPECT_THROW(af->SetConversionDatas(json::parse(text)), std::invalid_argument);
      EXPECT_THROW(af->SetDeepLinkDatas(json::parse(text)), std::invalid_argument);
    }
    af->DoOnGetConversionDatas();
    af->DoOnGetDeepLinkDatas(false);
  }
  std::vector<Received> conversions = Calls("conversions"), deeplinks = Calls("deeplinks");
  ASSERT_EQ(conversions.size(), 3u);
  ASSERT_EQ(deeplinks.size(), 3u);
  EXPECT_EQ(conversions[0].at("custom_x").size(), 2u * 255);
  EXPECT_EQ(deeplinks[0].at("custom_x").size(), 2u * 255);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(conversions[i], (Received{{"a", "b"}}));
    EXPECT_EQ(deeplinks[i].at("custom_x"), "1");
  }
}

// ---- Lua surface ----

TEST_F(AFHelperTest, ScriptsReadTheDataAsTablesAndTheFlags) {
  af->SetConversionDatas(json::parse(R"({"n":3,"flag":true,"list":["a","b"],"gone":null})"));
  auto results = RunLua(R"(
    local c = af.ConversionDatas
    return c.n, c.flag, c.list[2], c.gone, af.DeepLinkDatas, af.IsConversionDatasNeedCallbackToLuaOnLuaBinding
  )");
  EXPECT_EQ(results[0].AsInteger(), 3);
  EXPECT_EQ(results[1].AsBool(), true);
  EXPECT_EQ(results[2].AsString(), "b");
  EXPECT_TRUE(results[3].IsNil());
  EXPECT_TRUE(results[4].IsNil());
  EXPECT_EQ(results[5].AsBool(), false);

  BindCallbacks();
  af->SetDeepLinkDatas(json::parse(R"({"custom_x":"1"})"));
  RunLua("af.IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding = true af:DoOnGetDeepLinkDatas(true)");
  EXPECT_TRUE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_EQ(Calls("deeplinks").size(), 1u);
}

class AFWithoutLuaTest : public testing::SdkWorldTest {
 protected:
  AFHelper* af = Add<AFHelper>();
};

TEST_F(AFWithoutLuaTest, MissingLuaComponentIsLoggedAndNothingWaits) {
  af->SetConversionDatas(json::parse(R"({"a":"b"})"));
  af->DoOnGetConversionDatas();
  af->DoOnGetDeepLinkDatas(true);
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("LuaComponent 无效。", "Lua Component 无效。",
                                                    "LuaComponent 无效。", "Lua Component 无效。"));
  EXPECT_FALSE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_FALSE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
}

}  // namespace
}  // namespace kestrin::runtime
