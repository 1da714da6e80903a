#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "runtime/core/components/dispatcher.h"
#include "runtime/resources/network/client_http_request.h"
#include "runtime/resources/network/system_http_request.h"
#include "tests/runtime/resources/network/network_fixture.h"
#include "tests/support/direct_codec.h"

namespace kestrin::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class HttpRequestTest : public testing::NetworkTest {
 protected:
  std::shared_ptr<HttpData> Fetch(const std::string& url, NetworkPlugin plugin, const std::string& method = "GET",
                                  bool dohMode = false) {
    std::shared_ptr<IHttpRequest> request = network_->Create(url, method, 5, -1, plugin);
    return SendAndWait(*request, dohMode);
  }
  std::string ErrorLines() {
    std::string all;
    for (const std::string& line : log().Texts(engine::LogChannel::Error)) all += line + "\n";
    return all;
  }
};

TEST_F(HttpRequestTest, CreateAppliesTheDefaultTimeoutsAndTheMethodRule) {
  auto client = [&](const std::string& method, float timeout, float connect) {
    auto request = std::dynamic_pointer_cast<ClientHttpRequest>(
        network_->Create("http://127.0.0.1:1/", method, timeout, connect, NetworkPlugin::ClientHttp));
    return *request->LibraryRequest();
  };
  EXPECT_EQ(client("GET", -1, -1).timeoutSeconds, 60);
  EXPECT_EQ(client("GET", -1, -1).connectTimeoutSeconds, 20);
  EXPECT_EQ(client("GET", 15, -1).timeoutSeconds, 15);
  EXPECT_EQ(client("GET", 15, -1).connectTimeoutSeconds, 20);
  EXPECT_EQ(client("GET", 0, 0).timeoutSeconds, 60);
  EXPECT_EQ(client("POST", -1, -1).method, "POST");
  EXPECT_EQ(client("post", -1, -1).method, "GET");
  EXPECT_EQ(client("PUT", -1, -1).method, "GET");

  auto system = [&](const std::string& method, float timeout) {
    return std::dynamic_pointer_cast<SystemHttpRequest>(
        network_->Create("http://127.0.0.1:1/", method, timeout, -1, NetworkPlugin::SystemHttp));
  };
  EXPECT_EQ(system("post", 15.9f)->Method(), "post");
  // Rounded up: a time-out under a second stays short instead of becoming "none given".
  EXPECT_EQ(system("GET", 15.1f)->TimeoutSeconds(), 16);
  EXPECT_EQ(system("GET", 15.0f)->TimeoutSeconds(), 15);
  EXPECT_EQ(system("GET", 0.5f)->TimeoutSeconds(), 1);
  EXPECT_EQ(system("GET", 0)->TimeoutSeconds(), 30);
  EXPECT_EQ(system("GET", -1)->TimeoutSeconds(), 60);
  // Seconds beyond what an int holds saturate; what is no number takes the fallback.
  EXPECT_EQ(system("GET", 1e12f)->TimeoutSeconds(), std::numeric_limits<int>::max());
  EXPECT_EQ(system("GET", std::numeric_limits<float>::infinity())->TimeoutSeconds(), std::numeric_limits<int>::max());
  EXPECT_EQ(system("GET", std::numeric_limits<float>::quiet_NaN())->TimeoutSeconds(), 30);

  network_->plugin = NetworkPlugin::SystemHttp;
  EXPECT_NE(std::dynamic_pointer_cast<SystemHttpRequest>(network_->Create("http://127.0.0.1:1/", "GET")), nullptr);
  network_->plugin = NetworkPlugin::EngineWebRequest;
  EXPECT_NE(std::dynamic_pointer_cast<ClientHttpRequest>(network_->Create("http://127.0.0.1:1/", "GET")), nullptr);
}

TEST_F(HttpRequestTest, RequestSendsTheCodecHeadersAndTheEncodedBody) {
  testing::HttpPeer peer;
  peer.Serve("/upload", {.body = "ok"});
  peer.Start();
  std::vector<std::shared_ptr<HttpData>> answers;
  network_->Request(peer.Url("/upload"), "game data", [&](std::shared_ptr<HttpData> d) { answers.push_back(d); });
  network_->IsCompress = false;
  network_->IsEncrypt = false;
  network_->Request(peer.Url("/upload"), "game data", [&](std::shared_ptr<HttpData> d) { answers.push_back(d); });
  ASSERT_TRUE(FramesUntil([&] { return answers.size() == 2; }));
  std::vector<testing::ReceivedRequest> received = peer.Received();
  ASSERT_EQ(received.size(), 2u);
  const auto& coded = received[0].Header("Encoding-Aes").empty() ? received[1] : received[0];
  const auto& plain = received[0].Header("Encoding-Aes").empty() ? received[0] : received[1];
  EXPECT_EQ(coded.method, "POST");
  EXPECT_EQ(coded.Header("Encoding-Gzip"), "true");
  std::string iv = testing::Base64DecodeDirect(coded.Header("Encoding-Aes"));
  EXPECT_EQ(testing::GunzipDirect(testing::AesDecryptDirect(coded.body, testing::kTestHttpKey, iv)), "game data");
  EXPECT_EQ(plain.body, "game data");
  EXPECT_EQ(plain.Header("Encoding-Gzip"), "");
  EXPECT_EQ(plain.Header("Encoding-Aes"), "");
  for (const auto& answer : answers) EXPECT_EQ(answer->DataAsText(), "ok");
}

TEST_F(HttpRequestTest, RequestOnPostSendsTheBodyAsItIs) {
  testing::HttpPeer peer;
  peer.Serve("/raw", {.body = "ok"});
  peer.Start();
  bool done = false;
  network_->RequestOnPost(peer.Url("/raw"), "raw bytes", [&](std::shared_ptr<HttpData>) { done = true; });
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  ASSERT_EQ(peer.Received().size(), 1u);
  EXPECT_EQ(peer.Received()[0].method, "POST");
  EXPECT_EQ(peer.Received()[0].body, "raw bytes");
  EXPECT_EQ(peer.Received()[0].Header("Encoding-Gzip"), "");
}

TEST_F(HttpRequestTest, AnswersOverBothImplementations) {
  testing::HttpPeer peer;
  std::string sealed =
      testing::AesEncryptDirect(testing::GzipDirect("decoded"), testing::kTestHttpKey, "TEST-ONLY-resp-i");
  peer.Serve("/coded", {.body = sealed,
                        .headers = {{"Encoding-Aes", testing::Base64EncodeDirect("TEST-ONLY-resp-i")},
                                    {"Encoding-Gzip", "true"},
                                    {"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}});
  peer.Serve("/empty", {.status = 204});
  peer.Serve("/garbled-date", {.body = "x", .headers = {{"Date", "Tuesday noon"}}});
  peer.Serve("/bad-gzip", {.body = "not gzip", .headers = {{"Encoding-Gzip", "true"}}});
  peer.Start();
  for (NetworkPlugin plugin : {NetworkPlugin::ClientHttp, NetworkPlugin::SystemHttp}) {
    SCOPED_TRACE(static_cast<int>(plugin));
    auto coded = Fetch(peer.Url("/coded"), plugin);
    ASSERT_NE(coded, nullptr);
    EXPECT_TRUE(coded->IsSuccess);
    EXPECT_EQ(coded->DataAsText(), "decoded");
    EXPECT_EQ(coded->ServerTime, 784887151000);

    auto garbled = Fetch(peer.Url("/garbled-date"), plugin);
    EXPECT_TRUE(garbled->IsSuccess);
    EXPECT_EQ(garbled->ServerTime, 0);
    EXPECT_EQ(garbled->DataAsText(), "x");

    auto badGzip = Fetch(peer.Url("/bad-gzip"), plugin);
    EXPECT_TRUE(badGzip->IsError);
    EXPECT_FALSE(badGzip->IsSuccess);
    EXPECT_FALSE(badGzip->Data().has_value());
  }
  // No body is a failure for the platform stack only.
  auto client = Fetch(peer.Url("/empty"), NetworkPlugin::ClientHttp);
  EXPECT_TRUE(client->IsSuccess);
  EXPECT_FALSE(client->IsError);
  auto system = Fetch(peer.Url("/empty"), NetworkPlugin::SystemHttp);
  EXPECT_FALSE(system->IsSuccess);
  EXPECT_TRUE(system->IsError);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "[SystemHttpRequest] Error: The response has no body."));
}

TEST_F(HttpRequestTest, AnEndlessBodyEndsAsAFailureOnBothImplementations) {
  const size_t bound = NetworkHelper::MaxBodySize();
  NetworkHelper::SetMaxBodySize(size_t{4} << 20);
  struct Restore {
    size_t bound;
    ~Restore() { NetworkHelper::SetMaxBodySize(bound); }
  } restore{bound};
  testing::HttpPeer peer;
  // Chunked, so no length warns the client: it has to stop reading by itself.
  const size_t total = NetworkHelper::MaxBodySize() + (size_t{1} << 20);
  peer.server().Get("/endless", [total](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
      static const std::string piece(size_t{1} << 20, 'e');
      if (offset >= total) {
        sink.done();
        return true;
      }
      return sink.write(piece.data(), piece.size());
    });
  });
  peer.Start();
  for (NetworkPlugin plugin : {NetworkPlugin::ClientHttp, NetworkPlugin::SystemHttp}) {
    SCOPED_TRACE(static_cast<int>(plugin));
    auto answer = Fetch(peer.Url("/endless"), plugin);
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->IsError);
    EXPECT_FALSE(answer->IsSuccess);
    EXPECT_FALSE(answer->Data().has_value());
  }
}

TEST_F(HttpRequestTest, HeaderValuesAreReadWithoutTheWhitespaceAroundThem) {
  testing::HttpPeer peer;
  // Whitespace after a field value is not part of it; a server may still send some.
  peer.Serve("/padded", {.body = testing::GzipDirect("inflated"),
                         .headers = {{"Encoding-Gzip", "true \t"}, {"Date", "Tue, 15 Nov 1994 08:12:31 GMT  "}}});
  peer.Start();
  for (NetworkPlugin plugin : {NetworkPlugin::ClientHttp, NetworkPlugin::SystemHttp}) {
    SCOPED_TRACE(static_cast<int>(plugin));
    auto answer = Fetch(peer.Url("/padded"), plugin);
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->IsSuccess);
    EXPECT_EQ(answer->DataAsText(), "inflated");
    EXPECT_EQ(answer->ServerTime, 784887151000);
  }
}

TEST_F(HttpRequestTest, TheMethodTextIsPassedUnchangedToThePlatformStackOnly) {
  testing::HttpPeer peer;
  peer.Serve("/m", {.body = "ok"});
  peer.Start();
  EXPECT_TRUE(Fetch(peer.Url("/m"), NetworkPlugin::ClientHttp, "post")->IsSuccess);
  EXPECT_EQ(peer.Received().back().method, "GET");
  EXPECT_TRUE(Fetch(peer.Url("/m"), NetworkPlugin::SystemHttp, "POST")->IsSuccess);
  EXPECT_EQ(peer.Received().back().method, "POST");
  // The loopback peer refuses the lower-case method it was sent.
  EXPECT_TRUE(Fetch(peer.Url("/m"), NetworkPlugin::SystemHttp, "post")->IsError);
  EXPECT_EQ(peer.Received(3).back().method, "post");
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "[SystemHttpRequest] Error: "));
}

TEST_F(HttpRequestTest, FailuresReachTheCallbackWithAClearLogLineWithoutTheQuery) {
  testing::HttpPeer peer;
  peer.Serve("/stall", {.body = "late", .stall = std::chrono::milliseconds(800)});
  peer.Serve("/reset", {.body = std::string(4000, 'r'), .resetAfter = 100});
  peer.Serve("/missing", {.status = 404, .body = "no such page"});
  peer.Start();
  std::shared_ptr<IHttpRequest> stall =
      network_->Create(peer.Url("/stall?en=SECRET"), "GET", 0.3f, -1, NetworkPlugin::ClientHttp);
  auto stalled = SendAndWait(*stall);
  auto reset = Fetch(peer.Url("/reset?en=SECRET"), NetworkPlugin::ClientHttp);
  auto missing = Fetch(peer.Url("/missing?en=SECRET"), NetworkPlugin::ClientHttp);
  auto refused = Fetch("http://127.0.0.1:1/refused?en=SECRET", NetworkPlugin::ClientHttp);
  for (const auto& answer : {stalled, reset, missing, refused}) {
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->IsError);
    EXPECT_FALSE(answer->IsSuccess);
    EXPECT_FALSE(answer->Data().has_value());
  }
  std::string errors = ErrorLines();
  EXPECT_THAT(errors, HasSubstr("Processing the request Timed Out!\nurl:" + peer.Url("/stall") + "\ntime:"));
  EXPECT_THAT(errors, HasSubstr("Request Finished with Error! "));
  EXPECT_THAT(errors, HasSubstr("Request finished Successfully, but the server sent an error. Status Code: "
                                "404-Not Found Message: no such page\nurl:" +
                                peer.Url("/missing")));
  EXPECT_THAT(errors, HasSubstr("net reachable:"));
  EXPECT_THAT(errors, HasSubstr("request data size:0"));
  EXPECT_THAT(errors, Not(HasSubstr("SECRET")));
  EXPECT_FALSE(log().Contains(engine::LogChannel::Plain, "SECRET"));

  auto systemMissing = Fetch(peer.Url("/missing?en=SECRET"), NetworkPlugin::SystemHttp);
  EXPECT_TRUE(systemMissing->IsError);
  auto systemRefused = Fetch("http://127.0.0.1:1/refused?en=SECRET", NetworkPlugin::SystemHttp);
  EXPECT_TRUE(systemRefused->IsError);
  EXPECT_FALSE(log().Contains(engine::LogChannel::Warning, "SECRET"));
}

TEST_F(HttpRequestTest, DohModeWaitsForTheLookupAtMostTenSeconds) {
  testing::HttpPeer peer;
  peer.Serve("/doh", {.body = "ok"});
  peer.Start();
  // A lookup that ends: the request goes at once.
  EXPECT_TRUE(Fetch(peer.Url("/doh"), NetworkPlugin::ClientHttp, "GET", true)->IsSuccess);
  EXPECT_THAT(resolver_->Queries(), ElementsAre(std::pair<std::string, int>(peer.Url("/doh"), 10000)));

  resolver_->Stall();
  std::shared_ptr<HttpData> answer;
  network_->Create(peer.Url("/doh"), "GET", 5, -1, NetworkPlugin::ClientHttp)
      ->Send([&](std::shared_ptr<HttpData> d) { answer = d; }, true);
  engine().Step(9.5);
  for (int i = 0; i < 50; ++i) {
    engine().Step(0.001);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(peer.Received().size(), 1u) << "sent before the deadline";
  EXPECT_EQ(answer, nullptr);
  engine().Step(0.6);
  ASSERT_TRUE(FramesUntil([&] { return answer != nullptr; }));
  EXPECT_TRUE(answer->IsSuccess);
  EXPECT_EQ(peer.Received().size(), 2u);
}

TEST_F(HttpRequestTest, AResolvedHostIsReachedByAddressAndVerifiedByName) {
  testing::TestCertificates certificates;
  testing::HttpPeer peer(certificates);
  peer.server().Get("/secure", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("host=" + req.get_header_value("Host"), "text/plain");
  });
  peer.Start();
  engine().http().SetCaBundle(certificates.caFile().string());
  resolver_->Map("kestrin.test", {"127.0.0.1"});
  resolver_->Map("wrong.test", {"127.0.0.1"});
  std::string host = "kestrin.test:" + std::to_string(peer.port());
  for (NetworkPlugin plugin : {NetworkPlugin::ClientHttp, NetworkPlugin::SystemHttp}) {
    SCOPED_TRACE(static_cast<int>(plugin));
    auto answer = Fetch(peer.Url("/secure?q=kestrin.test&r=kestrin.test", "kestrin.test"), plugin);
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->IsSuccess);
    EXPECT_EQ(answer->DataAsText(), "host=" + host);
    EXPECT_EQ(peer.Received().back().target, "/secure?q=kestrin.test&r=kestrin.test");
    // The certificate carries no such name.
    EXPECT_TRUE(Fetch(peer.Url("/secure", "wrong.test"), plugin)->IsError);
  }
  // Addresses that refuse the connection are passed over for the next one the resolver holds.
  resolver_->Map("kestrin.test", {"::1", "127.0.0.2", "127.0.0.1"});
  EXPECT_TRUE(Fetch(peer.Url("/secure", "kestrin.test"), NetworkPlugin::ClientHttp)->IsSuccess);
  // Without the test CA the peer is not trusted.
  engine().http().SetCaBundle("");
  EXPECT_TRUE(Fetch(peer.Url("/secure", "kestrin.test"), NetworkPlugin::ClientHttp)->IsError);
  EXPECT_TRUE(Fetch(peer.Url("/secure", "kestrin.test"), NetworkPlugin::SystemHttp)->IsError);
}

TEST_F(HttpRequestTest, DisposedRequestAnswersNothingAndRunsNoCallback) {
  testing::HttpPeer peer;
  peer.Serve("/slow", {.body = "x", .stall = std::chrono::milliseconds(200)});
  peer.Start();
  auto request = network_->Create(peer.Url("/slow"), "GET", 5, -1, NetworkPlugin::ClientHttp);
  bool called = false;
  request->Send([&](std::shared_ptr<HttpData>) { called = true; });
  request->Dispose();
  EXPECT_EQ(request->GetResponseData(), std::nullopt);
  EXPECT_EQ(request->GetResponseHeader("Date"), "");
  auto other = Fetch(peer.Url("/slow"), NetworkPlugin::ClientHttp);
  EXPECT_TRUE(other->IsSuccess);
  EXPECT_FALSE(called);
}

TEST_F(HttpRequestTest, InitResolvesTheConfiguredHostsAndForwardsResolverEvents) {
  Dispatcher::Initialize();
  network_->Init();
  EXPECT_TRUE(resolver_->Resolved().empty());
  SetConfig("AndroidHosts", "a.example.com|b.example.com|");
  AddAnalytics("device");
  network_->Init();
  EXPECT_THAT(resolver_->Resolved(), ElementsAre(std::vector<std::string>{"a.example.com", "b.example.com", ""}));
  resolver_->RaiseFromWorker("DoH_Start", {{"host", std::string("a.example.com")}});
  EXPECT_TRUE(analytics_->Events().empty());
  Frame(2);
  ASSERT_EQ(analytics_->Events().size(), 1u);
  EXPECT_EQ(analytics_->Events()[0].name, "DoH_Start");
}

}  // namespace
}  // namespace kestrin::runtime
