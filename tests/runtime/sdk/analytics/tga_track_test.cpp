/*
 * Checks how TGAHelper filters and sends events and how it starts the analytics SDK, with a
 * recording SDK in place of the real one. Sending an event involves a check of its name and
 * properties, optional conversion of JSON texts and a refresh of the dynamic properties. The tests
 * read the outcome from the recorded events, the SDK's call list and the log. Track gets the
 * caller's dictionary by pointer and may edit it, so several tests compare that dictionary
 * afterwards. The start-up tests write the configuration before Init, which reads it, and
 * InitFromLua takes effect only after Init.
 */
#include <cmath>
#include <limits>

#include "runtime/core/log/txt.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TGATrackTest : public testing::SdkWorldTest {
 protected:
  // A default member initialiser, so each test starts with a newly added bridge. Init has not been
  // called on it, and Track works without it.
  TGAHelper* tga = AddAnalytics();

  // Returns a copy. An expression such as Sent()[0].name is good to the end of its statement, but
  // a reference kept from it would dangle.
  std::vector<engine::sdk::AnalyticsSdkStandIn::Event> Sent() const { return analytics_->Events(); }
};

// ---- the property check, case by case ----

struct CheckCase {
  // Also becomes the suffix of the test's name, so it must be unique and made of ASCII letters and
  // digits.
  const char* name;
  TgaValue value;
  bool sent;
  const char* warning;  // a fragment of the warning, or "" for none
};

// Counts pieces, not bytes: 683 times a three-byte character gives 2049 bytes. Zero times gives an
// empty text.
std::string Repeat(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// `count` texts "abcdefg", then `last`: 10 * count + last.size() + 4 bytes of JSON.
TgaValue TextList(size_t count, const std::string& last) {
  // Each copy costs seven letters, two quotes and a comma. The last text adds its own two quotes,
  // and the list two brackets. So 204 copies with "abcd" give 2040 + 4 + 4 = 2048 bytes, and with
  // "abcde" 2049.
  TgaValue::List list(count, TgaValue("abcdefg"));
  list.emplace_back(last);
  return TgaValue(std::move(list));
}

// At nine digits per number, 1000 entries make 9000 digits, 999 commas and two brackets: 10001
// bytes of JSON, far above the 2048 that a list of texts may have.
TgaValue::List IntList(size_t count) {
  TgaValue::List list;
  for (size_t i = 0; i < count; ++i) list.emplace_back(static_cast<int32_t>(123456789));
  return list;
}

// These fragments are matched byte for byte against the log, full-width punctuation included, so
// they must change together with the bridge's messages.
const char* kTextTooLong = "TGA 字符串属性值过长：";
// Ends in a bracket and a quote because the warning goes on with the list as JSON text, whose
// first element here is a text.
const char* kListTooLong = "TGA 列表属性值过长：[\"";
const char* kBadNumber = "TGA数字属性值无效：";
const char* kBadType = "TGA 属性类型必须为其中之一： string, numberic, Boolean, DateTime, List, Dictionary";

// WithParamInterface only adds GetParam; the test base already comes from TGATrackTest. The
// leading :: selects GoogleTest's namespace.
class TGAPropertyCheckTest : public TGATrackTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(TGAPropertyCheckTest, SendsOrDropsTheEvent) {
  const CheckCase& c = GetParam();
  TgaProperties properties{{"p", c.value}};
  tga->Track("ev", &properties, false);
  EXPECT_EQ(Sent().size(), c.sent ? 1u : 0u);
  auto warnings = Lines(LogChannel::Warning);
  // An empty fragment starts with the terminating zero, so this is false for the cases that expect
  // no warning, and the other branch then demands an empty log channel.
  if (*c.warning) {
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(c.warning));
  } else {
    EXPECT_THAT(warnings, IsEmpty());
  }
}

// The cases sit in pairs on both sides of a limit. Texts are measured in UTF-8 bytes, and signed
// and floating numbers must stay below 10000000000000 in size. Unsigned numbers have no bound, and
// NaN passes while infinity does not. The text inside the dictionary has 5000 bytes and still goes
// out, so the length limit is not applied to nested values.
INSTANTIATE_TEST_SUITE_P(
    Cases, TGAPropertyCheckTest,
    ::testing::Values(
        CheckCase{"Text2048Bytes", TgaValue(std::string(2048, 'a')), true, ""},
        CheckCase{"Text2049Bytes", TgaValue(std::string(2049, 'a')), false, kTextTooLong},
        // Chinese characters are three bytes each: 682 of them and two letters make 2048.
        CheckCase{"ChineseText2048Bytes", TgaValue(Repeat("中", 682) + "ab"), true, ""},
        CheckCase{"ChineseText2049Bytes", TgaValue(Repeat("中", 683)), false, kTextTooLong},
        CheckCase{"TextListJson2049Bytes", TextList(204, "abcde"), false, kListTooLong},
        CheckCase{"TextListJson2048Bytes", TextList(204, "abcd"), true, ""},
        CheckCase{"IntListOfAnyLength", TgaValue(IntList(1000)), true, ""},
        CheckCase{"DoubleAtBound", TgaValue(9999999999999.998), true, ""},
        CheckCase{"DoubleAboveBound", TgaValue(10000000000000.0), false, "TGA数字属性值无效：10000000000000, 数据范围"},
        CheckCase{"DoubleBelowBound", TgaValue(-10000000000000.0), false, kBadNumber},
        CheckCase{"Int64AboveBound", TgaValue(int64_t{10000000000000}), false, kBadNumber},
        CheckCase{"Int64UnderBound", TgaValue(int64_t{9999999999999}), true, ""},
        CheckCase{"FloatAboveBound", TgaValue(2e13f), false, kBadNumber},
        CheckCase{"UnsignedOfAnySize", TgaValue(std::numeric_limits<uint64_t>::max()), true, ""},
        CheckCase{"NotANumber", TgaValue(std::nan("")), true, ""},
        CheckCase{"Infinity", TgaValue(std::numeric_limits<double>::infinity()), false, kBadNumber},
        CheckCase{"DateTime", TgaValue(TgaValue::DateTime{1700000000000}), true, ""},
        CheckCase{"Dictionary", TgaValue(TgaProperties{{"k", TgaValue(std::string(5000, 'x'))}}), true, ""},
        CheckCase{"OtherKind", TgaValue(TgaValue::Other{"function"}), false, kBadType}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

// ---- the rest of Track ----

TEST_F(TGATrackTest, NullPropertiesSendAnEventWithoutProperties) {
  tga->Track("Game_Exit", nullptr, false);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].name, "Game_Exit");
  // A missing dictionary reaches the SDK as JSON null, not as an empty object.
  EXPECT_TRUE(Sent()[0].properties.is_null());
}

TEST_F(TGATrackTest, EmptyNameLogsAndSendsNothing) {
  TgaProperties properties{{"a", TgaValue(1)}};
  tga->Track("", &properties, false);
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("TGA 事件名称 eventName 无效。"));
}

// Removal happens in the dictionary the caller passed in, and the remaining entries keep their
// order. The ordered JSON comparison would also notice a changed order.
TEST_F(TGATrackTest, NullValueIsRemovedFromTheCallersDictionaryAndTheEventGoesWithoutIt) {
  TgaProperties properties{{"a", TgaValue(1)}, {"gone", TgaValue()}, {"b", TgaValue("x")}};
  tga->Track("ev", &properties, false);
  EXPECT_EQ(properties, (TgaProperties{{"a", TgaValue(1)}, {"b", TgaValue("x")}}));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].properties, json({{"a", 1}, {"b", "x"}}));
}

// The null entry stands before the empty key, so removing nulls during the pass would leave one
// entry here. The size of 2 shows that a refused event leaves the dictionary whole.
TEST_F(TGATrackTest, EmptyKeyDropsTheWholeEventAndRemovesNothing) {
  TgaProperties properties{{"gone", TgaValue()}, {"", TgaValue(1)}};
  tga->Track("ev", &properties, false);
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre("TGA 属性名称非法。"));
  EXPECT_EQ(properties.size(), 2u);
}

// Both entries are invalid, since 1e14 is above the number bound and the second key is empty.
// ElementsAre with one matcher proves that the second was not reported.
TEST_F(TGATrackTest, TheFirstFailingEntryEndsTheCheck) {
  TgaProperties properties{{"a", TgaValue(1e14)}, {"", TgaValue(1)}};
  tga->Track("ev", &properties, false);
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre(HasSubstr(kBadNumber)));
}

// Comparing the dumped text pins key order and number format as well as values. A DateTime counts
// milliseconds from 1970: 86400123 is one day of 86400000 plus 123, hence 1970-01-02 00:00:00.123.
TEST_F(TGATrackTest, SentPropertiesKeepTheirKinds) {
  TgaProperties properties{{"i", TgaValue(int32_t{7})},
                           {"l", TgaValue(int64_t{1} << 40)},
                           {"d", TgaValue(2.5)},
                           {"b", TgaValue(true)},
                           {"t", TgaValue(TgaValue::DateTime{86400123})},
                           {"list", TgaValue(TgaValue::List{TgaValue("x"), TgaValue(1)})}};
  tga->Track("ev", &properties, false);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].properties.dump(),
            R"({"i":7,"l":1099511627776,"d":2.5,"b":true,"t":"1970-01-02 00:00:00.123","list":["x",1]})");
}

// ---- JSON texts under bConvertStringToObject ----

TEST_F(TGATrackTest, ConvertedJsonTextsBecomeStructuredValues) {
  // "[]" and "{}" disappear from the dictionary altogether. "{not json" has no closing brace, so
  // it is not taken for JSON and stays text. Whole numbers become int32 when they fit and int64
  // otherwise, as 5000000000 shows.
  TgaProperties properties{
      {"object", TgaValue(R"({"a":1})")}, {"array", TgaValue("[1,2]")},
      {"empty", TgaValue("[]")},          {"emptyObject", TgaValue("{}")},
      {"plain", TgaValue("{not json")},   {"big", TgaValue(R"({"n":5000000000,"f":1.5,"s":"x","z":null,"t":true})")}};
  tga->Track("ev", &properties, true);

  // The null "z" survives inside "big": removal of nulls reaches just the top level of the
  // caller's dictionary.
  TgaProperties expected{{"object", TgaValue(TgaProperties{{"a", TgaValue(int32_t{1})}})},
                         {"array", TgaValue(TgaValue::List{TgaValue(int32_t{1}), TgaValue(int32_t{2})})},
                         {"plain", TgaValue("{not json")},
                         {"big", TgaValue(TgaProperties{{"n", TgaValue(int64_t{5000000000})},
                                                        {"f", TgaValue(1.5)},
                                                        {"s", TgaValue("x")},
                                                        {"z", TgaValue()},
                                                        {"t", TgaValue(true)}})}};
  EXPECT_EQ(properties, expected);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(TGATrackTest, WithoutConversionJsonTextsStayText) {
  TgaProperties properties{{"object", TgaValue(R"({"a":1})")}, {"empty", TgaValue("[]")}};
  TgaProperties before = properties;
  tga->Track("ev", &properties, false);
  EXPECT_EQ(properties, before);
  EXPECT_EQ(Sent()[0].properties, json({{"object", R"({"a":1})"}, {"empty", "[]"}}));
}

// "{oops}" has both braces, so it is parsed and the parser's exception reaches the caller. "fine"
// comes first and would convert to a list, yet it is still text afterwards: conversions take
// effect together or not at all.
TEST_F(TGATrackTest, JsonLookingTextThatDoesNotParseRaisesAndSendsNothing) {
  TgaProperties properties{{"fine", TgaValue("[1]")}, {"bad", TgaValue("{oops}")}};
  TgaProperties before = properties;
  EXPECT_THROW(tga->Track("ev", &properties, true), nlohmann::json::parse_error);
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_EQ(properties, before);
}

TEST_F(TGATrackTest, DeeplyNestedJsonTextRaisesInsteadOfExhaustingTheStack) {
  TgaProperties properties{{"deep", TgaValue(std::string(100000, '[') + std::string(100000, ']'))}};
  EXPECT_THROW(tga->Track("ev", &properties, true), nlohmann::json::parse_error);
  EXPECT_THAT(Sent(), IsEmpty());
}

// ---- dynamic common properties ----

TEST_F(TGATrackTest, DynamicCallbacksRunBeforeEveryEventAndTheSdkPullsTheStore) {
  std::vector<std::string> journal;
  tga->RegisterBuiltInDynamicProperty([&] {
    journal.push_back("builtin");
    // The callback replaces the whole store at each refresh. The null "unset" is absent from what
    // the SDK pulls below.
    tga->DynamicCommonEventProperties() = {{"level", TgaValue(3)}, {"unset", TgaValue()}};
  });
  tga->RegisterDynamicProperty([&] { journal.push_back("script"); });

  tga->Track("first", nullptr, false);
  // The switch governs the script callback alone. The built-in one already ran for "first", which
  // is why the journal shows it twice and the script once.
  tga->EnableUpdateDynamicProperty(true);
  tga->Track("second", nullptr, false);

  EXPECT_THAT(journal, ElementsAre("builtin", "builtin", "script"));
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[1].dynamicProperties, json({{"level", 3}}));
  // The provider is set before the event is handed over, so that the SDK can pull the store while
  // it takes the event.
  EXPECT_THAT(analytics_->Calls(), ElementsAre("SetDynamicSuperProperties(provider)", "Track(first)",
                                               "SetDynamicSuperProperties(provider)", "Track(second)"));
}

// A one-shot refresh callback: it unregisters itself, then reports whether its captured
// state was destroyed meanwhile. The answer is kept outside the capture, which is what
// it asks about.
TGAHelper* g_tga = nullptr;
// Selects which of the two callback slots Register writes to. Being global, it lets the callback
// clear its own slot without capturing anything more.
bool g_builtIn = false;
bool g_captureGone = false;
bool g_goneWhileRunning = false;
struct Capture {
  // Runs when the last copy of the callback is gone, as the copies share one Capture through a
  // shared_ptr. A Capture held by value would set the flag early, whenever a temporary copy died.
  ~Capture() { g_captureGone = true; }
};

// Passing nullptr makes an empty std::function, which clears the slot.
void Register(std::function<void()> callback) {
  if (g_builtIn)
    g_tga->RegisterBuiltInDynamicProperty(std::move(callback));
  else
    g_tga->RegisterDynamicProperty(std::move(callback));
}

TEST_F(TGATrackTest, ACallbackThatReplacesItselfFinishesWithItsOwnState) {
  tga->EnableUpdateDynamicProperty(true);
  g_tga = tga;
  for (bool builtIn : {true, false}) {
    g_builtIn = builtIn;
    // Both flags must be reset for the second round, or the result of the built-in slot would leak
    // into that of the script slot.
    g_captureGone = g_goneWhileRunning = false;
    Register([capture = std::make_shared<Capture>()] {
      Register(nullptr);
      // Read after the slot was cleared. If the bridge ran the stored function itself instead of
      // something that keeps it alive, the capture would be gone here and this lambda would run on
      // destroyed state.
      g_goneWhileRunning = g_captureGone;
    });
    tga->Track("ev", nullptr, false);
    EXPECT_FALSE(g_goneWhileRunning) << builtIn;
    EXPECT_TRUE(g_captureGone) << builtIn;  // and it is gone once it has run
  }
  EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(TGATrackTest, AnEventSentFromARefreshCallbackDoesNotRefreshAgain) {
  int builtIn = 0, script = 0;
  // Each would send events without end if a nested event refreshed again; they stop
  // themselves after a few so that the test fails instead of overflowing the stack.
  tga->RegisterBuiltInDynamicProperty([&] {
    if (++builtIn < 4) tga->Track("from-builtin", nullptr, false);
  });
  tga->RegisterDynamicProperty([&] {
    if (++script < 4) tga->Track("from-script", nullptr, false);
  });
  tga->EnableUpdateDynamicProperty(true);
  tga->Track("ev", nullptr, false);
  EXPECT_EQ(builtIn, 1);
  EXPECT_EQ(script, 1);
  std::vector<std::string> names;
  for (const auto& event : Sent()) names.push_back(event.name);
  // The refresh finishes before the event itself is sent, so the nested events come first and "ev"
  // last.
  EXPECT_THAT(names, ElementsAre("from-builtin", "from-script", "ev"));

  tga->Track("next", nullptr, false);  // each event asks the providers afresh
  EXPECT_EQ(builtIn, 2);
}

// The SDK is not given a provider while there is nothing to pull.
TEST_F(TGATrackTest, WithAnEmptyDynamicStoreNoProviderIsRegistered) {
  tga->Track("ev", nullptr, false);
  EXPECT_THAT(analytics_->Calls(), ElementsAre("Track(ev)"));
}

// The provider reads the store inside the bridge, so one left registered would reach into a
// destroyed object at the next event. After DestroyImmediate the tga pointer must not be used.
TEST_F(TGATrackTest, ABridgeThatGoesUnregistersItsProvider) {
  tga->DynamicCommonEventProperties().emplace_back("a", TgaValue(1));
  tga->Track("ev", nullptr, false);
  ASSERT_NE(analytics_->DynamicSuperPropertiesProvider(), nullptr);
  world().DestroyImmediate(tga);
  EXPECT_EQ(analytics_->DynamicSuperPropertiesProvider(), nullptr);
}

// ---- start-up ----

class TGAInitTest : public TGATrackTest {
 protected:
  // Must run before Init. The test for the missing component depends on not calling it.
  void Configure(const std::string& mode) {
    SetConfig("TGAAppID", "test-app-id");
    SetConfig("TGAServerUrl", "https://receiver.example");
    SetConfig("TGAMode", mode);
  }
};

TEST_F(TGAInitTest, StartsTheSdkWithTheConfiguration) {
  // Blanks around the number are accepted, and 1 starts the SDK in Debug mode.
  Configure(" 1 ");
  tga->Init();
  EXPECT_TRUE(tga->IsInitialised());
  EXPECT_NE(root_->FindChild("ThinkingAnalytics"), nullptr);
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre("StartThinkingAnalytics(test-app-id, https://receiver.example, Debug, Local)",
                          "EnableAutoTrack(51)", "EnableTracking(true)", "EnableLog(false)"));
  EXPECT_THAT(Lines(LogChannel::Plain), ElementsAre("初始化 TGA 完毕。"));
}

// Disabling does not make the bridge hold events back: it passes the switch to the SDK and still
// hands each event over.
TEST_F(TGAInitTest, DisabledTrackingStartsOffAndEventsAreStillHandedOver) {
  Configure("0");
  tga->SetDisable(true);
  tga->Init();
  tga->Track("ev", nullptr, false);
  EXPECT_THAT(analytics_->Calls(), ::testing::Contains("EnableTracking(false)"));
  EXPECT_EQ(Sent().size(), 1u);
}

// The mode is parsed before the first SDK call, so a bad value leaves nothing half started.
TEST_F(TGAInitTest, ModeThatIsNotAnIntegerRaisesAndLeavesTheBridgeUninitialised) {
  Configure("debug");
  EXPECT_THROW(tga->Init(), FormatError);
  EXPECT_FALSE(tga->IsInitialised());
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
}

TEST_F(TGAInitTest, MissingConfigurationComponentStartsNothing) {
  tga->Init();
  EXPECT_FALSE(tga->IsInitialised());
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("ConfigComponent 无效。"));
}

TEST_F(TGAInitTest, InitFromLuaWaitsForInitThenCallsTheScript) {
  auto* lua = AddLua();
  lua->LuaTGAInitFromCSEventDelegate =
      engine::lua::Function(RunLua("calls = 0; return function() calls = calls + 1 end")[0]);

  // Before Init this returns silently: no script call and no log line.
  tga->InitFromLua();
  EXPECT_EQ(RunLua("return calls")[0].AsInteger(), 0);
  EXPECT_THAT(log().Lines(), IsEmpty());

  Configure("0");
  tga->Init();
  // Drops Init's own completion message, so that the Plain channel holds just the one from
  // InitFromLua.
  log().Clear();
  tga->InitFromLua();
  EXPECT_EQ(RunLua("return calls")[0].AsInteger(), 1);
  EXPECT_THAT(Lines(LogChannel::Plain), ElementsAre("初始化Lua层 TGA 完毕。"));
}

TEST_F(TGAInitTest, InitFromLuaWithoutTheLuaComponentLogsFatal) {
  Configure("0");
  tga->Init();
  // Without this, Init's completion message would break the check that the Plain channel is empty.
  log().Clear();
  tga->InitFromLua();
  EXPECT_THAT(Lines(LogChannel::Error), ::testing::Contains("Lua Component 无效。"));
  EXPECT_THAT(Lines(LogChannel::Plain), IsEmpty());
}

TEST_F(TGAInitTest, DeviceIdComesFromTheSdk) {
  analytics_->SetDeviceId("device-42");
  EXPECT_EQ(tga->GetDeviceID(), "device-42");
}

}  // namespace
}  // namespace kestrin::runtime
