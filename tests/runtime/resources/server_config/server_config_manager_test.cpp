/*
 * Runs the server config manager against a local HTTP peer and checks what it takes from each
 * answer. The fixture stores the peer's address and cipher settings as a configuration entry, and
 * its request helper pumps frames until the task ends. A reply is Base64 text around an enciphered
 * envelope, whose code must be accepted before the config document, held inside as text, is
 * parsed. Some tests spoil one of these layers; others vary the document and check the update
 * decision, switches, addresses and HTTP implementation. Once a config has been accepted, a later
 * failed request still reports success, so the order of requests inside a test matters.
 */
#include "runtime/resources/server_config/server_config_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/io/preference_store.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/resources/network/url_text.h"
#include "runtime/resources/paths/path.h"
#include "tests/runtime/resources/network/network_fixture.h"
#include "tests/support/direct_codec.h"
#include "tests/support/server_config_peer.h"

namespace kestrin::runtime {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// Counts activations instead of performing them, so a test can tell "switched on once" from
// "switched on at each request".
class CountingTesterTools : public TesterTools {
 public:
  void SwitchOn() override { ++count; }
  int count = 0;
};

class ServerConfigTest : public testing::NetworkTest {
 protected:
  ServerConfigTest() {
    Dispatcher::Initialize();
    service_ = std::make_unique<testing::ServerConfigPeer>(peer_);
    peer_.Start();
    // The entry has to exist before the first request: it supplies the address as well as the key
    // and iv for both directions. Removing it makes a request fail without reaching the peer.
    SetConfig("AndroidGlobalConfigUrl", service_->SettingsJson(peer_.Url("/config")));
    manager_ = config_->GetServerConfigManager();
    // The versions are read through callbacks on fixture members, so a test can assign appVersion_
    // between two requests and the same manager sees the new value.
    manager_->SetLocalVersions([this] { return appVersion_; }, [this] { return resVersion_; });
    manager_->SetTesterTools(tools_);
    AddAnalytics("tester-device");
  }

  // The document every later answer carries, with the version list of `versions`.
  static Json Document(Json versions, std::string lowest = "1.0.0") {
    // The two top-level switches are 1 here on purpose. When no version entry matches, the manager
    // still reports them off, which shows that these values alone do not turn them on.
    return {{"adsGame", 1},
            {"useAdsGameDefaultId", 1},
            {"versionConfig", {{"lowestVersion", lowest}, {"storeVersion", "9.9.9"}, {"versions", versions}}}};
  }
  static Json Entry(const std::string& appVersion, int resVersion, int appUpdate, int switches = 1) {
    // One argument sets all three switches of the entry, so a test can compare the three getters
    // with a single expected value.
    return {{"appVersion", appVersion}, {"resVersion", resVersion},        {"appUpdate", appUpdate},
            {"adsGame", switches},      {"useAdsGameDefaultId", switches}, {"reviewing", switches}};
  }

  // RequestConfigAsync to its end.
  bool Ask() {
    // The result is true when a config is available afterwards, which includes one kept from an
    // earlier request. A test that needs to know whether the latest reply was taken has to look at
    // Config(), Json() or the log.
    engine::Task<bool> task = manager_->RequestConfigAsync();
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  std::string AllLogText() {
    std::string all;
    for (const auto& line : log().Lines()) all += line.text + "\n";
    return all;
  }
  engine::PreferenceStore& prefs() { return engine().preferences(); }

  testing::HttpPeer peer_;
  std::unique_ptr<testing::ServerConfigPeer> service_;
  std::shared_ptr<ServerConfigManager> manager_;
  // Shared with the manager so that the test can read the count later. The initializer here runs
  // before the constructor body, which already hands the object over.
  std::shared_ptr<CountingTesterTools> tools_ = std::make_shared<CountingTesterTools>();
  std::string appVersion_ = "1.2.0";
  int resVersion_ = 3;
};

TEST_F(ServerConfigTest, TheRequestCarriesTheEncipheredQueryAndTheAppIdHeader) {
  service_->ReplyDocument(Document(Json::array({Entry("1.2.0", 3, 0)})));
  EXPECT_TRUE(Ask());
  ASSERT_EQ(service_->Requests().size(), 1u);
  const auto& settings = service_->settings();
  // The expected query is rebuilt with the test's own cipher and Base64 helpers, so an error in
  // the manager's encoding cannot cancel itself out. The order of the three fields matters because
  // the whole text is enciphered as one block of input.
  std::string payload = "app_id=" + settings.appId + "&key=" + settings.key + "&app_ver=" + settings.appVer;
  std::string en = testing::Base64EncodeDirect(testing::AesEncryptDirect(payload, settings.aesKey, settings.iv));
  // Base64 text may contain '+', '/' and '=', and a bare '+' is commonly read as a space in a
  // query, hence the escaping before comparison.
  EXPECT_EQ(service_->Requests()[0].target, "/config?en=" + EscapeQueryValue(en));
  EXPECT_EQ(service_->Requests()[0].payload, payload);
  EXPECT_EQ(service_->Requests()[0].appIdHeader, settings.appId);
  EXPECT_EQ(peer_.Received()[0].method, "GET");
  ASSERT_TRUE(manager_->Json().has_value());
  // Parsed values are compared rather than text, so key order and spacing do not affect the
  // outcome.
  EXPECT_EQ(Json::parse(*manager_->Json()), Document(Json::array({Entry("1.2.0", 3, 0)})));
}

TEST_F(ServerConfigTest, NoLogLineHoldsTheSecrets) {
  const auto& s = service_->settings();
  std::string en = testing::Base64EncodeDirect(
      testing::AesEncryptDirect("app_id=" + s.appId + "&key=" + s.key + "&app_ver=" + s.appVer, s.aesKey, s.iv));
  // Set before the first request so that messages at Info level are captured and searched too, not
  // just the errors.
  Log::SetLogLevel(Log::LogLevel::Info);
  service_->ReplyRaw("gone", 500);
  EXPECT_FALSE(Ask());
  // The failing request is repeated over the other implementation, since each may word its failure
  // differently and could quote the full address with the enciphered query.
  network_->plugin = NetworkPlugin::SystemHttp;
  EXPECT_FALSE(Ask());
  std::string good = service_->SettingsJson(peer_.Url("/config"));
  // Three broken settings texts, each still holding real key material: one lacks its closing
  // brace, one stops inside the iv, and one parses but has an overlong iv and a textual timeout.
  // An error message that quoted its input would reveal a secret in each case.
  for (const std::string& settings :
       {good.substr(0, good.size() - 1), "{\"aesKey\":\"" + s.aesKey + "\", \"iv\": [" + s.iv,
        good.substr(0, good.find("\"iv\"")) + "\"iv\":\"" + s.iv + "-too-long\",\"timeout\":\"1\"}"}) {
    config_->Manager().RemoveConfig("AndroidGlobalConfigUrl");
    SetConfig("AndroidGlobalConfigUrl", settings);
    EXPECT_FALSE(Ask());
  }
  std::string all = AllLogText();
  // Proves that the failures were logged at all. Without it, the searches for secrets below would
  // also pass on an empty log.
  EXPECT_THAT(all, HasSubstr("请求全局配置失败"));
  // The enciphered query is searched for in its raw and its escaped form, because the two differ
  // as soon as the Base64 text holds a character that needs escaping.
  for (const std::string& secret : {s.aesKey, s.iv, s.key, en, EscapeQueryValue(en)})
    EXPECT_THAT(all, ::testing::Not(HasSubstr(secret))) << secret;
}

// The body is a function because the cases are built when the suite is registered, before a
// fixture and its peer exist. The logged text is compared only when decoded is false.
struct ReplyCase {
  const char* name;
  std::function<std::string(const testing::ServerConfigPeer&)> body;
  bool decoded;
  const char* logged;
};

// Passing document.dump() as the value gives JSON text inside a JSON string, the form the manager
// accepts. Passing the document itself nests an object there, which is the refused form.
std::string Sealed(const testing::ServerConfigPeer& peer, const Json& code, const Json& value) {
  return peer.Seal(Json{{"code", code}, {"data", {{"value", value}}}}.dump());
}

// The table moves from the envelope code to the inner document and then out to the encoding. Code
// 0 and the text "0" are accepted but "00" is not, so a textual code is not converted to a number
// first. 18446744073709551615 is the largest unsigned 64-bit value; it must be refused and not
// wrap round to -1.
std::vector<ReplyCase> ReplyCases() {
  Json document = {{"versionConfig", {{"lowestVersion", "1.0"}, {"versions", Json::array()}}}};
  return {
      {"CodeNumberZero", [=](auto& p) { return Sealed(p, 0, document.dump()); }, true, ""},
      {"CodeTextZero", [=](auto& p) { return Sealed(p, "0", document.dump()); }, true, ""},
      {"CodeTextDoubleZero", [=](auto& p) { return Sealed(p, "00", document.dump()); }, false, "获取应用全局配置失败:"},
      {"CodeOne", [=](auto& p) { return Sealed(p, 1, document.dump()); }, false, "获取应用全局配置失败:"},
      {"ValueIsAnObject", [=](auto& p) { return Sealed(p, 0, document); }, false, "value"},
      {"MemberOfAnotherType", [](auto& p) { return Sealed(p, 0, R"({"adsGame":"1"})"); }, false, "adsGame"},
      {"HugeUnsignedInteger", [](auto& p) { return Sealed(p, 0, R"({"adsGame":18446744073709551615})"); }, false,
       "adsGame"},
      {"ValueNotJson", [](auto& p) { return Sealed(p, 0, "{not json"); }, false, "解析全局配置失败"},
      {"NoData", [](auto& p) { return p.Seal(R"({"code":0})"); }, false, "解析全局配置失败"},
      {"NotBase64", [](auto&) { return std::string("@@@@"); }, false, "解析全局配置失败"},
      {"WrongKey",
       [](auto&) {
         // This text is valid Base64 and would hold an accepted code, but it is enciphered under
         // another key, so the failure can only appear once the bytes are deciphered.
         return testing::Base64EncodeDirect(
             testing::AesEncryptDirect(R"({"code":0})", "TEST-ONLY-wrong-key-0123456789ab", "TEST-ONLY-cfg-iv"));
       },
       false, "解析全局配置失败"},
      {"PlainNotJson", [](auto& p) { return p.Seal("not json at all"); }, false, "解析全局配置失败"},
      {"PlainNotAnObject", [](auto& p) { return p.Seal(R"([{"code":0}])"); }, false, "解析全局配置失败"},
  };
}

class ReplyDecodingTest : public ServerConfigTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyDecodingTest, OnlyAGoodEnvelopeGivesAConfig) {
  service_->ReplyRaw(GetParam().body(*service_));
  std::shared_ptr<const ServerConfig> received;
  // Kept apart from the received pointer because null is a legitimate answer; waiting for a
  // non-null config would never end for the refused cases.
  bool called = false;
  manager_->RequestConfig([&](std::shared_ptr<const ServerConfig> config) {
    received = config;
    called = true;
  });
  ASSERT_TRUE(FramesUntil([&] { return called; }));
  // The callback argument, Config() and Json() must agree. No earlier config exists in this
  // fixture, so a refused reply leaves all three without a value.
  EXPECT_EQ(received != nullptr, GetParam().decoded);
  EXPECT_EQ(manager_->Config() != nullptr, GetParam().decoded);
  EXPECT_EQ(manager_->Json().has_value(), GetParam().decoded);
  if (!GetParam().decoded) {
    EXPECT_THAT(AllLogText(), HasSubstr(GetParam().logged));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplyDecodingTest, ::testing::ValuesIn(ReplyCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ServerConfigTest, AFailedParseLeavesTheEarlierConfig) {
  service_->ReplyDocument(Document(Json::array({Entry("1.2.0", 4, 0)})));
  EXPECT_TRUE(Ask());
  auto first = manager_->Config();
  std::string firstJson = *manager_->Json();
  // The envelope is good here and only the document has a member of the wrong type, so the refusal
  // happens at the last step, just before the earlier config would be replaced.
  service_->ReplyRaw(Sealed(*service_, 0, Json{{"whiteList", "not an object"}}.dump()));
  EXPECT_TRUE(Ask());
  // Pointer equality shows that the same object is kept, not an equal copy parsed again.
  EXPECT_EQ(manager_->Config(), first);
  EXPECT_EQ(*manager_->Json(), firstJson);
}

TEST_F(ServerConfigTest, VersionsCompareNumericallyAndTheWhiteListCanOverride) {
  // Local 1.2.0 is below the lowest version 1.10.0 because 2 is less than 10; as text it would
  // sort above. The forced update is settled before the list counts, so the entry's resource
  // version 8 is not reported.
  service_->ReplyDocument(Document(Json::array({Entry("1.2.0", 8, 0)}), "1.10.0"));
  EXPECT_TRUE(Ask());
  EXPECT_EQ(manager_->GetAppUpdateResult(), AppUpdateResult::ForcedUpdate);
  EXPECT_FALSE(manager_->HasResUpdate());
  EXPECT_EQ(manager_->RemoteResVersion(), 0);

  Json document = Document(Json::array({Entry("1.2.0", 8, 0)}), "1.10.0");
  // The device matches the second name in the list and the version matches the local one, so these
  // values replace the forced update. Resource version 9 is above the local 3, which gives a
  // resource update.
  document["whiteList"] = {{"devices", {"someone-else", "tester-device"}},
                           {"appVersion", "1.2.0"},
                           {"resVersion", 9},
                           {"appUpdate", 0},
                           {"adsGame", 1},
                           {"reviewing", 0}};
  service_->ReplyDocument(document);
  EXPECT_TRUE(Ask());
  EXPECT_TRUE(manager_->IsWhitelistDevice());
  EXPECT_EQ(manager_->GetAppUpdateResult(), AppUpdateResult::NoUpdate);
  EXPECT_TRUE(manager_->HasResUpdate());
  EXPECT_EQ(manager_->RemoteResVersion(), 9);
  EXPECT_TRUE(manager_->AdsGameEnable());
  // The white list leaves out useAdsGameDefaultId, and it reads as off although the matching
  // version entry carries 1.
  EXPECT_FALSE(manager_->AdsGameDefaultIdEnable());
  EXPECT_FALSE(manager_->Reviewing());
  EXPECT_TRUE(Ask());
  EXPECT_EQ(tools_->count, 1) << "the tester tools are switched on once per run";
}

// Resource updates need a remote version above the local 3 and no forced app update: with
// appUpdate 2, remote 9 is recorded but not offered. The first matching entry wins, so resource
// version 5 is used and the later 6 ignored. An entry for "1.2" does not match the local "1.2.0".
TEST_F(ServerConfigTest, TheEntryOfTheLocalVersionDecides) {
  struct Case {
    const char* name;
    Json versions;
    AppUpdateResult result;
    bool hasResUpdate;
    int remote;
    bool switches;
  } cases[] = {
      {"RequiredUpdateHasNoResUpdate", Json::array({Entry("1.2.0", 9, 2)}), AppUpdateResult::ForcedUpdate, false, 9,
       true},
      {"OfferedUpdate", Json::array({Entry("1.2.0", 9, 1)}), AppUpdateResult::UnforcedUpdate, true, 9, true},
      {"NoUpdateSameResources", Json::array({Entry("1.2.0", 3, 0, 0)}), AppUpdateResult::NoUpdate, false, 3, false},
      {"FirstMatchingEntry", Json::array({Entry("1.1.0", 7, 2), Entry("1.2.0", 5, 0), Entry("1.2.0", 6, 2)}),
       AppUpdateResult::NoUpdate, true, 5, true},
      {"NoEntryKeepsTheInitialValues", Json::array({Entry("1.3.0", 9, 2)}), AppUpdateResult::NoUpdate, false, 0, false},
      {"TwoComponentVersionIsNotText", Json::array({Entry("1.2", 9, 2)}), AppUpdateResult::NoUpdate, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each case keeps the previous decision from showing through. The cases
    // without a match expect 0 and off, which a reused manager could not prove.
    auto fresh = std::make_shared<ServerConfigManager>(*config_);
    fresh->SetLocalVersions([] { return std::string("1.2.0"); }, [] { return 3; });
    manager_ = fresh;
    service_->ReplyDocument(Document(c.versions));
    EXPECT_TRUE(Ask());
    EXPECT_EQ(manager_->GetAppUpdateResult(), c.result);
    EXPECT_EQ(manager_->HasResUpdate(), c.hasResUpdate);
    EXPECT_EQ(manager_->RemoteResVersion(), c.remote);
    EXPECT_EQ(manager_->AdsGameEnable(), c.switches);
    EXPECT_EQ(manager_->AdsGameDefaultIdEnable(), c.switches);
    EXPECT_EQ(manager_->Reviewing(), c.switches);
  }
}

TEST_F(ServerConfigTest, BadVersionRulesAreLoggedAndStopTheDecision) {
  // An appUpdate of 7 is outside the values 0, 1 and 2 used elsewhere. The log quotes the entry,
  // and its resource version 9 is not taken over.
  service_->ReplyDocument(Document(Json::array({Entry("1.2.0", 9, 7)})));
  EXPECT_TRUE(Ask());
  EXPECT_TRUE(
      log().Contains(engine::LogChannel::Error, "远端版本列表配置错误! {\"appVersion\":\"1.2.0\",\"resVersion\":9"));
  EXPECT_EQ(manager_->RemoteResVersion(), 0);
  EXPECT_TRUE(manager_->AdsGameEnable()) << "the entry's switches still apply";

  Json noList = Document(Json::array());
  // The key is erased, not emptied, because an empty list is a valid document with no match, while
  // an absent one is an error.
  noList["versionConfig"].erase("versions");
  noList["whiteList"] = {{"devices", {"tester-device"}}, {"reviewing", 1}};
  service_->ReplyDocument(noList);
  EXPECT_TRUE(Ask());
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "远端版本列表不存在!!!"));
  EXPECT_TRUE(manager_->IsWhitelistDevice()) << "the white list is still applied";

  // Among the refused forms are a letter, a single component, five components and a negative
  // number. The entry asks for a forced update, so NoUpdate shows that a bad lowest version stops
  // the decision before the entry is used.
  for (const char* lowest : {"1.x", "1", "1.2.3.4.5", "-1.0", ""}) {
    log().Clear();
    Json badLowest = Document(Json::array({Entry("1.2.0", 9, 2)}), lowest);
    service_->ReplyDocument(badLowest);
    EXPECT_TRUE(Ask()) << lowest;
    EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "版本号无效")) << lowest;
    EXPECT_EQ(manager_->GetAppUpdateResult(), AppUpdateResult::NoUpdate) << lowest;
  }
  // The entry's text equals the local version exactly, yet a local version that is no version
  // number still gives no decision.
  appVersion_ = "local";
  service_->ReplyDocument(Document(Json::array({Entry("local", 9, 2)})));
  EXPECT_TRUE(Ask());
  EXPECT_EQ(manager_->GetAppUpdateResult(), AppUpdateResult::NoUpdate);
}

TEST_F(ServerConfigTest, AnEmptyDeviceIdNeverMatches) {
  analytics_->SetDeviceId("");
  Json document = Document(Json::array({Entry("1.2.0", 3, 0)}));
  // The list matches the local version and demands a forced update, so a wrong match would show in
  // the result as well as in the tester tools.
  document["whiteList"] = {{"devices", {""}}, {"appUpdate", 2}, {"appVersion", "1.2.0"}};
  service_->ReplyDocument(document);
  EXPECT_TRUE(Ask());
  EXPECT_FALSE(manager_->IsInWhiteList());
  EXPECT_FALSE(manager_->IsWhitelistDevice());
  EXPECT_EQ(manager_->GetAppUpdateResult(), AppUpdateResult::NoUpdate);
  EXPECT_EQ(tools_->count, 0);
}

TEST_F(ServerConfigTest, TheCachedSwitches) {
  // A failure at the first start reads the stored keys back.
  prefs().SetInt("ads_game_enable", 1);
  // The stored values differ from one another, so reading them back cannot be mistaken for a
  // common default.
  prefs().SetInt("ads_game_default_id_enable", 0);
  prefs().SetInt("reviewing_enable", 1);
  service_->ReplyRaw("down", 503);
  EXPECT_FALSE(Ask());
  EXPECT_TRUE(manager_->AdsGameEnable());
  EXPECT_FALSE(manager_->AdsGameDefaultIdEnable());
  EXPECT_TRUE(manager_->Reviewing());

  // A reply without versionConfig counts as a success but leaves the stored keys alone.
  service_->ReplyDocument({{"adsGame", 0}});
  EXPECT_TRUE(Ask());
  EXPECT_EQ(prefs().GetInt("ads_game_enable"), 1);
  EXPECT_EQ(prefs().GetInt("reviewing_enable"), 1);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "versionConfig"));

  // A computed answer is stored; a later failure yields true and stores it again.
  service_->ReplyDocument(Document(Json::array({Entry("1.2.0", 3, 0, 0)})));
  EXPECT_TRUE(Ask());
  // The entry's switches are 0 while the document's top-level ones are 1, so the stored 0 comes
  // from the entry.
  EXPECT_EQ(prefs().GetInt("ads_game_enable"), 0);
  EXPECT_EQ(prefs().GetInt("reviewing_enable"), 0);
  // Spoils the stored value so that the 0 found after the failed request proves a second write.
  prefs().SetInt("ads_game_enable", 1);
  service_->ReplyRaw("down", 503);
  EXPECT_TRUE(Ask());
  EXPECT_EQ(prefs().GetInt("ads_game_enable"), 0);
  EXPECT_FALSE(manager_->AdsGameEnable());
}

TEST_F(ServerConfigTest, OnlyHttpsOrLoopbackAddressesAreTaken) {
  // Schemes compare without regard to case, and plain http is accepted only for loopback hosts:
  // localhost, [::1] and addresses such as 127.1.2.3. The host is judged as a whole, so
  // 127.0.0.1.example.com is refused although it begins like a loopback address.
  struct Case {
    const char* url;
    bool taken;
  } cases[] = {
      {"https://cdn.example.com/res/", true},
      {"HTTPS://cdn.example.com:8443/a?b=c", true},
      {"http://127.0.0.1:8080/res/", true},
      {"http://localhost/res/", true},
      {"http://[::1]:9000/", true},
      {"http://127.1.2.3/", true},
      {"http://cdn.example.com/res/", false},
      {"file:///etc/passwd", false},
      {"res/relative", false},
      {"https://", false},
      {"https:///path", false},
      {"https://cdn.example.com/a b", false},
      {"ftp://cdn.example.com/", false},
      {"http://127.0.0.1.example.com/", false},
  };
  std::string previous = "https://first.example.com/";
  Json document = Document(Json::array());
  document["hotfixUrl"] = previous;
  document["gameServerUrl"] = previous;
  service_->ReplyDocument(document);
  EXPECT_TRUE(Ask());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log().Clear();
    document["hotfixUrl"] = c.url;
    document["gameServerUrl"] = c.url;
    service_->ReplyDocument(document);
    EXPECT_TRUE(Ask());
    EXPECT_EQ(manager_->HotfixUrl(), c.taken ? c.url : previous);
    EXPECT_EQ(manager_->GameServerUrl(), c.taken ? c.url : previous);
    // A refused address is logged twice, once for the hotfix address and once for the game server
    // address. The count relies on the log being cleared in each round.
    EXPECT_EQ(log().Count(engine::LogChannel::Error, std::string("配置的URL格式错误!! ") + c.url), c.taken ? 0u : 2u);
    if (c.taken) previous = c.url;
  }
}

TEST_F(ServerConfigTest, AnAcceptedHotfixUrlBecomesTheBaseOfBundleAddresses) {
  SetConfig("HotfixUrlAndroid", "https://packaged.example/android");
  EXPECT_EQ(Path::AB::Uri::GetHotfixBaseUri(), "https://packaged.example/android");
  Json document = Document(Json::array());
  document["hotfixUrl"] = "https://announced.example/v2";
  service_->ReplyDocument(document);
  EXPECT_TRUE(Ask());
  EXPECT_EQ(Path::AB::Uri::GetHotfixBaseUri(), "https://announced.example/v2");
  // A slash is inserted because the announced address has none at its end. The version argument
  // does not appear in the result.
  EXPECT_EQ(Path::AB::Uri::GetAssetFileUri("x.bundle", "1.0.3"), "https://announced.example/v2/x.bundle");
}

// The cases build on one another, each starting with the implementation the last one left. Asking
// for SystemHttp twice sends an event only the first time, and "systemhttp" with other capitals is
// not recognised and falls back to ClientHttp.
TEST_F(ServerConfigTest, TheServerChoosesTheHttpImplementation) {
  struct Case {
    const char* text;
    NetworkPlugin plugin;
    bool event;
  } cases[] = {
      {"SystemHttp", NetworkPlugin::SystemHttp, true}, {"SystemHttp", NetworkPlugin::SystemHttp, false},
      {"", NetworkPlugin::SystemHttp, false},          {"EngineWebRequest", NetworkPlugin::EngineWebRequest, true},
      {"systemhttp", NetworkPlugin::ClientHttp, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    analytics_->Clear();
    Json document = Document(Json::array());
    document["networkPlugin"] = c.text;
    service_->ReplyDocument(document);
    EXPECT_TRUE(Ask());
    EXPECT_EQ(network_->plugin, c.plugin);
    std::vector<std::string> names;
    for (const auto& event : analytics_->Events()) names.push_back(event.name);
    EXPECT_EQ(std::count(names.begin(), names.end(), "NetPlugin"), c.event ? 1 : 0);
  }
}

TEST_F(ServerConfigTest, AReplyPastItsBoundIsATransportFailureOverBothImplementations) {
  // One byte over the bound of 1048576. The text is not a valid envelope either, so the size
  // message in the log is what shows that the transport stopped it before decoding.
  service_->ReplyRaw(std::string(ServerConfigManager::kDefaultMaxReplySize + 1, 'A'));
  for (NetworkPlugin plugin : {NetworkPlugin::ClientHttp, NetworkPlugin::SystemHttp}) {
    SCOPED_TRACE(static_cast<int>(plugin));
    network_->plugin = plugin;
    log().Clear();
    EXPECT_FALSE(Ask());
    EXPECT_THAT(AllLogText(), HasSubstr("the response body is larger than 1048576 bytes"));
  }
  // The bound is a setting.
  manager_->SetMaxReplySize(ServerConfigManager::kDefaultMaxReplySize * 2);
  service_->ReplyDocument(Document(Json::array({Entry("1.2.0", 3, 0)})));
  EXPECT_TRUE(Ask());
}

TEST_F(ServerConfigTest, AFailureMessageReachesTheLogAsItsFirstKilobyte) {
  std::string message(100 * 1024, 'm');
  service_->ReplyEnvelope({{"code", 1}, {"msg", message}});
  EXPECT_FALSE(Ask());
  std::vector<std::string> warnings = log().Texts(engine::LogChannel::Warning);
  auto line = std::find_if(warnings.begin(), warnings.end(),
                           [](const std::string& text) { return text.starts_with("获取应用全局配置失败:"); });
  // Must stop the test here, since the lines below dereference the iterator.
  ASSERT_NE(line, warnings.end());
  // The prefix takes 31 bytes in UTF-8 and the kept kilobyte 1024, together 1055, which leaves
  // room for the closing note on the size but not for the 102400-byte message.
  EXPECT_LT(line->size(), 1200u);
  EXPECT_THAT(*line, HasSubstr("bytes)"));
}

TEST_F(ServerConfigTest, MissingSettingsAnswerNullOnALaterPump) {
  config_->Manager().RemoveConfig("AndroidGlobalConfigUrl");
  bool called = false;
  // Starts non-null so that the null seen later must have come from the callback.
  std::shared_ptr<const ServerConfig> received = std::make_shared<ServerConfig>();
  manager_->RequestConfig([&](std::shared_ptr<const ServerConfig> config) {
    called = true;
    received = config;
  });
  // The answer must not arrive inside the call itself, even though the failure is known without
  // any network traffic.
  EXPECT_FALSE(called);
  ASSERT_TRUE(FramesUntil([&] { return called; }));
  EXPECT_EQ(received, nullptr);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "请求全局配置失败：配置项'AndroidGlobalConfigUrl'不存在。"));
  EXPECT_FALSE(Ask());
  EXPECT_TRUE(peer_.Received().empty());
}

}  // namespace
}  // namespace kestrin::runtime
