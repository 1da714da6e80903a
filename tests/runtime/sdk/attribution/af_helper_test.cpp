/*
 * Checks how AFHelper carries attribution data from the SDK to Lua callbacks and to the analytics
 * bridge. A report is parsed and stored, then turned into a table of texts for the script; if the
 * script has not bound its callback yet, a flag keeps the delivery waiting for a later replay. A
 * first launch gives the script a deferred deep link as well as conversion data. Reports raised by
 * the SDK continue on the main thread at a later frame, so those tests call Frame before they
 * look, while direct calls to the listener methods act at once. Lua globals record what each
 * callback receives and in which order.
 */
#include "runtime/sdk/attribution/af_helper.h"

#include <map>

#include "runtime/sdk/attribution/af_replay.h"
#include "runtime/sdk/hub/sdk_component.h"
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
  // Runs after the member initialisers further down, so the Lua component and the bridge both
  // exist by now.
  AFHelperTest() { SetLuaGlobal("af", af); }

  // Binds the two callbacks as the Lua binding step does; each records the tables it gets.
  void BindCallbacks() {
    // Running this again also empties the recorders.
    RunLua("conversions, deeplinks, order = {}, {}, {}");
    // The shared "order" list is needed because the two recorders alone cannot show which callback
    // ran first.
    lua->LuaAFConversionDatasFromCSEventDelegate = engine::lua::Function(
        RunLua("return function(t) conversions[#conversions + 1] = t order[#order + 1] = 'conversion' end")[0]);
    lua->LuaAFDeepLinkDatasFromCSEventDelegate = engine::lua::Function(
        RunLua("return function(t) deeplinks[#deeplinks + 1] = t order[#order + 1] = 'deeplink' end")[0]);
  }

  // Every table the named recorder received, as key-to-text maps.
  std::vector<Received> Calls(const std::string& recorder) {
    std::vector<Received> calls;
    engine::lua::Table list(RunLua("return " + recorder)[0]);
    // Lua arrays start at 1, so the loop includes the length itself.
    for (size_t i = 1; i <= list.Length(); ++i) {
      Received received;
      list.RawGet<engine::lua::Table>(static_cast<lua_Integer>(i))
          .ForEach([&](const engine::lua::Value& key, const engine::lua::Value& value) {
            // A value that yields no text appears as a marker, so a comparison with the expected
            // text fails visibly instead of dereferencing an empty optional.
            received[*key.AsString()] = value.AsString().value_or("<not text>");
          });
      calls.push_back(received);
    }
    return calls;
  }

  // Declared before the bridge, so the Lua component is added first.
  LuaComponent* lua = AddLua();
  AFHelper* af = Add<AFHelper>();
};

// ---- deep-link data ----

struct MergeCase {
  // Doubles as the test's name suffix: unique, ASCII letters and digits.
  const char* name;
  const char* datas;
  bool deferred;
  bool merge;  // "HasRewardMerge" = "1" expected
};

class AFRewardMergeTest : public AFHelperTest, public ::testing::WithParamInterface<MergeCase> {};

// The reward flag needs a key that starts with "custom_" and has a non-null value. For an ordinary
// app open that is enough. A deferred link also needs "af_status" to be exactly "Non-organic",
// case included.
TEST_P(AFRewardMergeTest, HasRewardMergeFollowsCustomKeysDeferralAndStatus) {
  const MergeCase& c = GetParam();
  BindCallbacks();
  af->SetDeepLinkDatas(json::parse(c.datas));
  af->DoOnGetDeepLinkDatas(c.deferred);
  auto calls = Calls("deeplinks");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["deferred"], c.deferred ? "1" : "0");
  // The absent case uses count, as reading through [] would insert the key.
  if (c.merge)
    EXPECT_EQ(calls[0]["HasRewardMerge"], "1");
  else
    EXPECT_EQ(calls[0].count("HasRewardMerge"), 0u);
}

// The same custom key with status "Organic" merges on an app open and does not when deferred.
// "my_custom_gift" fails because the match is on the start of the key, not anywhere in it.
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

// Kept are the keys starting with "custom_" and five fixed ones; "other", the empty key and null
// values drop out. Values turn into text, so 1.5 becomes "1.5" and true becomes "True" with a
// capital. The last two entries are added by the bridge.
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

// The deferred flag is stored along with the waiting one. Without it the replay could not tell a
// deferred link from an app open, and "deferred" would be lost.
TEST_F(AFHelperTest, DeepLinkBeforeBindingWaitsAndIsReplayedOnceWithItsDeferredFlag) {
  af->SetDeepLinkDatas(json::parse(R"({"custom_gift":"7","af_status":"Non-organic"})"));
  af->DoOnGetDeepLinkDatas(true);
  EXPECT_TRUE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_TRUE(af->IsDeferredDeepLinkDatas);

  BindCallbacks();
  ReplayDeepLinkDatasOnLuaBinding(*af);
  // The second replay finds the flag cleared and does nothing, hence one recorded call.
  ReplayDeepLinkDatasOnLuaBinding(*af);
  EXPECT_FALSE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
  auto calls = Calls("deeplinks");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["deferred"], "1");
  EXPECT_EQ(calls[0]["HasRewardMerge"], "1");
}

// With nothing stored there is no table to build, so the call is kept waiting even though the
// callback is bound. Conversion data behave differently when absent: nothing waits.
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
  // Binding by itself delivers nothing; the replay call does.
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

// The script's error passes through to the caller, yet the flag is cleared. Otherwise the next
// binding would run the failed delivery again.
TEST_F(AFHelperTest, ReplayClearsTheFlagWhenTheScriptFails) {
  af->SetConversionDatas(json::parse(R"({"a":"b"})"));
  af->DoOnGetConversionDatas();
  lua->LuaAFConversionDatasFromCSEventDelegate =
      engine::lua::Function(RunLua("return function() error('script failed') end")[0]);
  EXPECT_THROW(ReplayConversionDatasOnLuaBinding(*af), engine::lua::LuaError);
  EXPECT_FALSE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
}

// An array and a bare text are valid JSON, but the data must be keyed. The refused array leaves
// the store without a value.
TEST_F(AFHelperTest, StoredDataMustBeObjects) {
  EXPECT_THROW(af->SetConversionDatas(json::array()), std::invalid_argument);
  EXPECT_THROW(af->SetDeepLinkDatas(json("text")), std::invalid_argument);
  EXPECT_FALSE(af->ConversionDatas().has_value());
}

// Values nested deeper than the JSON limit would exhaust the stack when turned into text.
TEST_F(AFHelperTest, DataNestedTooDeepAreRefusedAndTheOldDataStay) {
  struct Case {
    const char* name;
    // The surrounding object is one more level, so 255 arrays make 256 levels in total, the
    // deepest that is accepted.
    int depth;  // arrays in the value of "custom_x"
    bool accepted;
  };
  const Case cases[] = {{"255 levels", 255, true}, {"256 levels", 256, false}, {"300,000 levels", 300000, false}};
  BindCallbacks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored afresh in every round, so a refusal has known old data to leave in place.
    af->SetConversionDatas(json::parse(R"({"a":"b"})"));
    af->SetDeepLinkDatas(json::parse(R"({"custom_x":"1"})"));
    std::string text = R"({"custom_x":)" + std::string(c.depth, '[') + std::string(c.depth, ']') + "}";
    if (c.accepted) {
      af->SetConversionDatas(json::parse(text));
      af->SetDeepLinkDatas(json::parse(text));
    } else {
      // Parsing must succeed even at 300,000 levels: a parse_error is not an invalid_argument, so
      // the expected exception can come only from the setter.
      EXPECT_THROW(af->SetConversionDatas(json::parse(text)), std::invalid_argument);
      EXPECT_THROW(af->SetDeepLinkDatas(json::parse(text)), std::invalid_argument);
    }
    af->DoOnGetConversionDatas();
    af->DoOnGetDeepLinkDatas(false);
  }
  std::vector<Received> conversions = Calls("conversions"), deeplinks = Calls("deeplinks");
  ASSERT_EQ(conversions.size(), 3u);
  ASSERT_EQ(deeplinks.size(), 3u);
  // 255 opening and 255 closing brackets make a text of 510 characters.
  EXPECT_EQ(conversions[0].at("custom_x").size(), 2u * 255);
  EXPECT_EQ(deeplinks[0].at("custom_x").size(), 2u * 255);
  // Rounds 1 and 2 were refused, so the callbacks received the data stored at the start of the
  // round.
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
  // The script may set the flag itself. An ordinary delivery reaches the callback but does not
  // clear it; the replay does that.
  RunLua("af.IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding = true af:DoOnGetDeepLinkDatas(true)");
  EXPECT_TRUE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_EQ(Calls("deeplinks").size(), 1u);
}

class AFWithoutLuaTest : public testing::SdkWorldTest {
 protected:
  // Built straight on the base fixture, because AFHelperTest adds a Lua component.
  AFHelper* af = Add<AFHelper>();
};

// Two calls log two lines each. The deep-link call has no data, which would make it wait if Lua
// were there, so the missing component must be noticed first.
TEST_F(AFWithoutLuaTest, MissingLuaComponentIsLoggedAndNothingWaits) {
  af->SetConversionDatas(json::parse(R"({"a":"b"})"));
  af->DoOnGetConversionDatas();
  af->DoOnGetDeepLinkDatas(true);
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("LuaComponent 无效。", "Lua Component 无效。",
                                                    "LuaComponent 无效。", "Lua Component 无效。"));
  EXPECT_FALSE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_FALSE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
}

// ---- start-up and the SDK's reports ----

class AFBridgeTest : public AFHelperTest {
 protected:
  // The hub is how the two bridges find each other. The analytics bridge is started here because
  // AF takes its distinct id from it, while AF itself is left for each test to start after any
  // changes to the setup.
  AFBridgeTest() {
    StartDispatcher();
    hub->m_TGAHelper = tga;
    hub->m_AFHelper = af;
    af->SetSdk(sdk);
    SetConfig("TGAAppID", "test-app-id");
    SetConfig("TGAServerUrl", "https://receiver.example");
    SetConfig("TGAMode", "0");
    SetConfig("AFDevKey", "test-dev-key");
    SetConfig("AFiOSAppID", "id0000");
    SetConfig("AFLogEnable", "true");
    tga->Init();
  }
  void Start() {
    // Clears what start-up recorded in the analytics SDK and the log, so the tests see just later
    // effects. The attribution SDK's own call list is kept.
    af->Init();
    analytics_->Clear();
    log().Clear();
  }
  // Which callback ran, in order.
  std::vector<std::string> Order() {
    engine::lua::Table list(RunLua("return order")[0]);
    std::vector<std::string> order;
    for (size_t i = 1; i <= list.Length(); ++i) order.push_back(*list.RawGet(static_cast<lua_Integer>(i)).AsString());
    return order;
  }

  SDKComponent* hub = Add<SDKComponent>();
  TGAHelper* tga = AddAnalytics();
  // The fixture shares ownership with the bridge, so it can still raise and inspect reports after
  // the bridge has been destroyed.
  std::shared_ptr<engine::sdk::AttributionSdkStandIn> sdk = std::make_shared<engine::sdk::AttributionSdkStandIn>();
};

// A first launch with a custom key and status "Non-organic", so one report yields both a deferred
// deep link with the reward flag and conversion data.
const char* kFirstLaunch =
    R"({"is_first_launch":true,"af_status":"Non-organic","media_source":"fb","custom_gift":"7","campaign":"spring"})";

// The second Init adds no SDK call and no second message. StartSdk has to come last: reports may
// arrive as soon as it runs, and by then the listener and the user id must be in place.
TEST_F(AFBridgeTest, StartsOnceUnderTheAnalyticsDistinctIdWithItselfAsListener) {
  af->Init();
  af->Init();
  EXPECT_TRUE(af->IsInitialised());
  EXPECT_THAT(sdk->Calls(), ElementsAre("InitSdk(test-dev-key, id0000, listener)", "SetIsDebug(true)",
                                        "SetCustomerUserId(stand-in-distinct-id)",
                                        "SetAdditionalData(ta_distinct_id=stand-in-distinct-id)", "StartSdk"));
  EXPECT_EQ(log().Count(LogChannel::Plain, "初始化 AF 完毕。"), 1u);
  EXPECT_THAT(Lines(LogChannel::Error), IsEmpty());
}

// Both calls that carry the distinct id are skipped, but the SDK still starts.
TEST_F(AFBridgeTest, WithoutAStartedAnalyticsBridgeTheIdIsLeftOut) {
  hub->m_TGAHelper = nullptr;
  af->Init();
  EXPECT_THAT(sdk->Calls(), ElementsAre("InitSdk(test-dev-key, id0000, listener)", "SetIsDebug(true)", "StartSdk"));
}

TEST_F(AFBridgeTest, ConversionDataDeliveredAtStartComeAfterTheListenerIsSet) {
  // Has to be set before Init, because the report is raised from inside StartSdk.
  sdk->SetConversionDataOnStart(R"({"af_status":"Organic"})");
  BindCallbacks();
  af->Init();
  EXPECT_THAT(Order(), IsEmpty());  // reported at StartSdk, continued on a later main-thread pump
  Frame(3);
  EXPECT_THAT(Calls("conversions"), ElementsAre(Received{{"af_status", "Organic"}}));
}

struct LogSwitchCase {
  const char* name;
  const char* text;
  const char* call;  // the SDK's debug switch, or nullptr when Init raises
};

class AFLogSwitchTest : public AFBridgeTest, public ::testing::WithParamInterface<LogSwitchCase> {};

TEST_P(AFLogSwitchTest, DebugModeComesFromTheSwitchOrInitRaisesBeforeAnySdkCall) {
  const LogSwitchCase& c = GetParam();
  // Replaces the "true" written by the fixture's constructor, which works because AF reads the
  // switch in Init.
  SetConfig("AFLogEnable", c.text);
  if (c.call) {
    af->Init();
    EXPECT_THAT(sdk->Calls(), ::testing::Contains(c.call));
  } else {
    EXPECT_THROW(af->Init(), FormatError);
    EXPECT_FALSE(af->IsInitialised());
    EXPECT_THAT(sdk->Calls(), IsEmpty());
  }
}

// Upper and lower case are equal and surrounding blanks are ignored. Anything other than true or
// false raises, including "1" and the empty text, so a bad setting does not silently count as off.
INSTANTIATE_TEST_SUITE_P(Cases, AFLogSwitchTest,
                         ::testing::Values(LogSwitchCase{"Lower", "true", "SetIsDebug(true)"},
                                           LogSwitchCase{"UpperWithBlanks", " FALSE ", "SetIsDebug(false)"},
                                           LogSwitchCase{"Mixed", "True", "SetIsDebug(true)"},
                                           LogSwitchCase{"Word", "yes", nullptr}, LogSwitchCase{"Number", "1", nullptr},
                                           LogSwitchCase{"Empty", "", nullptr}),
                         [](const ::testing::TestParamInfo<LogSwitchCase>& param) {
                           return std::string(param.param.name);
                         });

// Uses the plain fixture, since AFBridgeTest writes a configuration in its constructor.
TEST_F(AFHelperTest, StartWithoutConfigurationLogsAndStartsNothing) {
  auto sdk = std::make_shared<engine::sdk::AttributionSdkStandIn>();
  af->SetSdk(sdk);
  af->Init();
  EXPECT_FALSE(af->IsInitialised());
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("ConfigComponent 无效。", "Config Component 无效。"));
  EXPECT_THAT(sdk->Calls(), IsEmpty());
}

TEST_F(AFBridgeTest, FirstLaunchFromAWorkerThreadReachesTheScriptOnTheMainThreadDeepLinkFirst) {
  BindCallbacks();
  Start();
  sdk->SetReportsOnWorkerThread(true);
  sdk->RaiseConversionDataSuccess(kFirstLaunch);
  EXPECT_THAT(Order(), IsEmpty());  // the worker has finished; its report waits for the main thread
  // The frames run the work that the report queued for the main thread.
  Frame(3);

  // On a live report the deep link comes before the conversion data. The replay after binding runs
  // in the opposite order.
  EXPECT_THAT(Order(), ElementsAre("deeplink", "conversion"));
  EXPECT_THAT(Calls("deeplinks"), ElementsAre(Received{{"is_first_launch", "True"},
                                                       {"af_status", "Non-organic"},
                                                       {"media_source", "fb"},
                                                       {"custom_gift", "7"},
                                                       {"campaign", "spring"},
                                                       {"deferred", "1"},
                                                       {"HasRewardMerge", "1"}}));
  EXPECT_THAT(Calls("conversions"), ElementsAre(Received{{"is_first_launch", "True"},
                                                         {"af_status", "Non-organic"},
                                                         {"media_source", "fb"},
                                                         {"custom_gift", "7"},
                                                         {"campaign", "spring"}}));
  // The user properties take the attribution fields that are present and leave out "custom_gift"
  // and the first-launch flag. Of these, "media_source" alone also becomes a common event
  // property.
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre("Track(AF_ConversionDataSuccess)", "Track(AF_ConversionDataParam)",
                          R"(UserSetOnce({"af_status":"Non-organic","media_source":"fb","campaign":"spring"}))",
                          R"(SetSuperProperties({"media_source":"fb"}))"));
  // The event carries the SDK's raw text as one JSON string, so the inner quotes appear escaped in
  // the dump.
  EXPECT_THAT(TakeEvents(), ElementsAre("AF_ConversionDataSuccess",
                                        "AF_ConversionDataParam " + json{{"conversionData", kFirstLaunch}}.dump()));
  EXPECT_THAT(sdk->DebugLog(),
              ElementsAre(std::string("AF => onConversionDataSuccess => didReceiveConversionData => ") + kFirstLaunch));
}

// "af_status" is "Organic", yet the reward flag is set, because the status matters only for
// deferred links. "deep_link_value" is not among the kept keys. The empty second report leaves no
// table and no debug line.
TEST_F(AFBridgeTest, AppOpenFromTheSdkIsALinkThatWasNotDeferred) {
  BindCallbacks();
  Start();
  const char* link = R"({"custom_x":"1","af_status":"Organic","deep_link_value":"shop"})";
  sdk->RaiseAppOpenAttribution(link);
  sdk->RaiseAppOpenAttribution("");
  Frame(3);
  EXPECT_THAT(
      Calls("deeplinks"),
      ElementsAre(Received{{"custom_x", "1"}, {"af_status", "Organic"}, {"deferred", "0"}, {"HasRewardMerge", "1"}}));
  EXPECT_THAT(Calls("conversions"), IsEmpty());
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_THAT(sdk->DebugLog(), ElementsAre(std::string("AF => onAppOpenAttribution => ") + link));
}

TEST_F(AFBridgeTest, EmptyConversionTextSendsOnlyTheSuccessEvent) {
  BindCallbacks();
  Start();
  // Called directly on the test's thread, so no Frame is needed.
  af->onConversionDataSuccess("");
  EXPECT_THAT(TakeEvents(), ElementsAre("AF_ConversionDataSuccess"));
  EXPECT_THAT(Order(), IsEmpty());
  EXPECT_FALSE(af->ConversionDatas().has_value());
  EXPECT_THAT(sdk->DebugLog(), IsEmpty());
}

// "maybe" does not count as a first launch, so no deep link is stored, but the script still gets
// it as text. The null status is left out, UserSetOnce goes out with an empty object, and without
// a media source SetSuperProperties is not called.
TEST_F(AFBridgeTest, MissingFieldsGiveTheirNeutralAnswers) {
  BindCallbacks();
  Start();
  // No attribution field, a null status and a first-launch flag that is neither true nor false.
  af->onConversionDataSuccess(R"({"af_status":null,"is_first_launch":"maybe"})");
  EXPECT_THAT(Order(), ElementsAre("conversion"));
  EXPECT_THAT(Calls("conversions"), ElementsAre(Received{{"is_first_launch", "maybe"}}));
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre("Track(AF_ConversionDataSuccess)", "Track(AF_ConversionDataParam)", "UserSetOnce({})"));
  EXPECT_FALSE(af->DeepLinkDatas().has_value());
}

// Texts from the SDK that are not a JSON object leave everything kept as it was.
TEST_F(AFBridgeTest, HostilePayloadsAreRefusedAndTheKeptDataStay) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"cut short", R"({"custom_x":)"},
      {"array", R"([{"custom_x":"1"}])"},
      {"string", R"("custom_x")"},
      {"number", "42"},
      {"nested beyond the bound", R"({"custom_x":)" + std::string(300, '[') + std::string(300, ']') + "}"},
      {"not UTF-8", "{\"custom_x\":\"\xff\xfe\"}"},
      {"trailing text", R"({"custom_x":"1"} {"custom_y":"2"})"}};
  BindCallbacks();
  Start();
  af->onConversionDataSuccess(R"({"af_status":"Organic"})");
  af->onAppOpenAttribution(R"({"custom_x":"kept"})");
  // The bound callbacks look these globals up by name on each call, so they write to the new
  // tables without being bound again.
  RunLua("conversions, deeplinks, order = {}, {}, {}");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log().Clear();
    analytics_->Clear();
    af->onConversionDataSuccess(c.text);
    af->onAppOpenAttribution(c.text);
    // One error from each of the two listener methods.
    EXPECT_EQ(log().Count(LogChannel::Error, "AF 归因数据无效："), 2u);
    // Both events go out although the text is refused; the user properties that need parsed data
    // do not follow.
    EXPECT_THAT(analytics_->Calls(), ElementsAre("Track(AF_ConversionDataSuccess)", "Track(AF_ConversionDataParam)"));
  }
  EXPECT_THAT(Order(), IsEmpty());
  EXPECT_EQ(af->ConversionDatas(), json::parse(R"({"af_status":"Organic"})"));
  EXPECT_EQ(af->DeepLinkDatas(), json::parse(R"({"custom_x":"kept"})"));
}

TEST_F(AFBridgeTest, ReportsBeforeBindingAreReplayedOnceInBindingOrder) {
  Start();
  sdk->RaiseConversionDataSuccess(kFirstLaunch);
  Frame(3);
  EXPECT_TRUE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_TRUE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_TRUE(af->IsDeferredDeepLinkDatas);

  BindCallbacks();
  // The second pass stands for a repeated binding and must add nothing.
  for (int binding = 0; binding < 2; ++binding) {
    ReplayConversionDatasOnLuaBinding(*af);
    ReplayDeepLinkDatasOnLuaBinding(*af);
  }
  EXPECT_THAT(Order(), ElementsAre("conversion", "deeplink"));
  EXPECT_EQ(Calls("deeplinks")[0]["deferred"], "1");
  EXPECT_EQ(Calls("deeplinks")[0]["HasRewardMerge"], "1");
}

// A failure with an empty message writes nothing, so four reports give two debug lines.
TEST_F(AFBridgeTest, FailureReportsOnlyWriteTheSdkDebugLog) {
  BindCallbacks();
  Start();
  sdk->RaiseConversionDataFail("timeout");
  sdk->RaiseConversionDataFail("");
  sdk->RaiseAppOpenAttributionFailure("bad link");
  sdk->RaiseAppOpenAttributionFailure("");
  Frame(3);
  EXPECT_THAT(sdk->DebugLog(), ElementsAre("AF => onConversionDataFail => didReceiveConversionDataWithError => timeout",
                                           "AF => onAppOpenAttributionFailure => bad link"));
  EXPECT_THAT(Order(), IsEmpty());
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
}

TEST_F(AFBridgeTest, ReportsThatArriveAfterTheBridgeIsGoneAreDropped) {
  Start();
  sdk->RaiseConversionDataSuccess(kFirstLaunch);
  // Destroyed while the report is still queued. The queued work must notice this at the next frame
  // instead of calling into the dead bridge.
  world().DestroyImmediate(af);
  Frame(3);
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_THAT(Lines(LogChannel::Error), IsEmpty());
}

// The deep link is delivered before the hub is needed, so it gets through. The conversion data
// then stop at the missing hub with two error lines.
TEST_F(AFHelperTest, WithoutTheHubOnlyTheDeferredDeepLinkReachesTheScript) {
  BindCallbacks();
  af->onConversionDataSuccess(kFirstLaunch);
  EXPECT_THAT(Calls("deeplinks").size(), 1u);
  EXPECT_THAT(Calls("conversions"), IsEmpty());
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("SDKComponent 无效。", "SDK Component 无效。"));
}

TEST_F(AFBridgeTest, ScriptsReachTheSdkThroughTheBridge) {
  BindCallbacks();
  Start();
  sdk->SetAppsFlyerId("af-device-1");
  // The deep-link report is made from inside a running script, so the recorder is entered while
  // that script is still on the stack. The call comes directly from the main thread and needs no
  // Frame.
  auto results = RunLua(R"(
    af:RegisterAndroidUninstall("push-token")
    af:RegisteriOSUninstall("bytes")
    af:SetAccountID("player")
    af:onAppOpenAttribution('{"custom_y":"2"}')
    return af:GetAppsFlyerID()
  )");
  EXPECT_EQ(results[0].AsString(), "af-device-1");
  // Only the Android token shows up here; the iOS registration adds nothing to this list.
  EXPECT_THAT(sdk->UninstallTokens(), ElementsAre("push-token"));
  EXPECT_EQ(Calls("deeplinks").size(), 1u);
}

}  // namespace
}  // namespace kestrin::runtime
