#include "runtime/resources/network/doh/doh_manager.h"

#include <atomic>
#include <thread>

#include "runtime/resources/network/client_http_request.h"
#include "runtime/resources/network/reachability.h"
#include "runtime/resources/network/system_http_request.h"
#include "tests/runtime/resources/network/doh/doh_fixture.h"

namespace kestrin::testing {
namespace {

using runtime::TgaValue;
using ::testing::ElementsAre;

TEST_F(DohTest, AHostResolvesOverTheFirstEndpointAndIsAnsweredFromTheCacheAfterwards) {
  first_.AnswerAddresses("api.kestrin.test", {"10.0.0.7", "2001:db8::7"});

  ASSERT_TRUE(Resolve("https://api.kestrin.test:8443/login?x=1"));

  EXPECT_EQ(manager_->GetIPAddresses("api.kestrin.test"), (std::vector<std::string>{"10.0.0.7", "2001:db8::7"}));
  std::string host, ip;
  EXPECT_TRUE(manager_->GetHostAddress("https://api.kestrin.test/other", host, ip));
  EXPECT_EQ(host, "api.kestrin.test");
  EXPECT_EQ(ip, "10.0.0.7");
  std::vector<DohPeer::Query> queries = first_.Queries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].name, "api.kestrin.test");
  EXPECT_EQ(queries[0].type, "A");
  EXPECT_EQ(queries[0].ct, "application/dns-json");
  EXPECT_EQ(queries[0].cd, "false");
  EXPECT_EQ(queries[0].accept, "application/dns-json");
  EXPECT_EQ(EndPoint(first_).size() - first_.path().size() + queries[0].target.size(), 250u);

  std::vector<DohEvent> events = Events();
  ASSERT_THAT(EventNames(), ElementsAre("DoH_Start", "DoH_Finish"));
  EXPECT_EQ(events[0].properties, (runtime::TgaProperties{{"host", "api.kestrin.test"}}));
  EXPECT_EQ(events[1].properties,
            (runtime::TgaProperties{{"host", "api.kestrin.test"},
                                    {"dns", EndPoint(first_)},
                                    {"result", true},
                                    {"answers",
                                     "name:api.kestrin.test.,type:A,ttl:300,data:10.0.0.7|"
                                     "name:api.kestrin.test.,type:AAAA,ttl:300,data:2001:db8::7"}}));

  // Resolved is final: no query, no event, and the waiter still resumes on a later frame.
  engine::Task<> again = manager_->QueryAsync("https://api.kestrin.test/", 5000);
  EXPECT_FALSE(again.IsCompleted());
  ASSERT_TRUE(Await(again));
  EXPECT_EQ(first_.Queries().size(), 1u);
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(DohTest, AnAaaaFirstAnswerIsGivenInBracketsAndUnknownHostsHaveNone) {
  first_.AnswerAddresses("v6.kestrin.test", {"2001:db8::1", "10.0.0.1"});
  ASSERT_TRUE(Resolve("https://v6.kestrin.test/"));

  std::string host = "stale", ip = "stale";
  EXPECT_TRUE(manager_->GetHostAddress("https://v6.kestrin.test/", host, ip));
  EXPECT_EQ(ip, "[2001:db8::1]");
  EXPECT_FALSE(manager_->GetHostAddress("https://never.kestrin.test/", host, ip));
  EXPECT_EQ(host, "");
  EXPECT_EQ(ip, "");
  EXPECT_EQ(manager_->GetIPAddresses("never.kestrin.test"), std::nullopt);
  // The key is the host name as the URL spells it.
  EXPECT_EQ(manager_->GetIPAddresses("V6.kestrin.test"), std::nullopt);
}

TEST_F(DohTest, CallersOfOneHostShareOneResolutionAndSeeItsAddressesWhenReleased) {
  first_.AnswerAddresses("shared.kestrin.test", {"10.0.0.9"});
  first_.Hold();
  engine::Task<> one = manager_->QueryAsync("https://shared.kestrin.test/a", 5000);
  manager_->ResoluteAll({"shared.kestrin.test"});
  engine::Task<> two = manager_->QueryAsync("http://shared.kestrin.test/b", 5000);
  ASSERT_TRUE(first_.WaitForQueries(1));
  std::optional<std::vector<std::string>> seen;
  two.OnCompleted([&] { seen = manager_->GetIPAddresses("shared.kestrin.test"); });
  first_.Release();

  ASSERT_TRUE(Await(one));
  ASSERT_TRUE(FramesUntil([&] { return seen.has_value(); }));
  EXPECT_EQ(seen, (std::vector<std::string>{"10.0.0.9"}));
  ASSERT_TRUE(FramesUntil([&] { return Events().size() == 2; }));
  EXPECT_THAT(EventNames(), ElementsAre("DoH_Start", "DoH_Finish"));
  EXPECT_EQ(first_.Queries().size(), 1u);
}

TEST_F(DohTest, ATimedOutEndpointFailsOverToTheNextOne) {
  first_.Hold();
  second_.AnswerAddresses("slow.kestrin.test", {"10.0.0.2"});

  ASSERT_TRUE(Resolve("https://slow.kestrin.test/", 300));

  EXPECT_EQ(manager_->GetIPAddresses("slow.kestrin.test"), (std::vector<std::string>{"10.0.0.2"}));
  std::vector<DohEvent> events = Events();
  ASSERT_THAT(EventNames(), ElementsAre("DoH_Start", "DoH_Error", "DoH_Finish"));
  EXPECT_EQ(events[1].Get("dns"), TgaValue(EndPoint(first_)));
  EXPECT_EQ(events[1].Get("info"), TgaValue("dns:" + EndPoint(first_) + ",host:slow.kestrin.test"));
  EXPECT_EQ(events[2].Get("dns"), TgaValue(EndPoint(second_)));
  EXPECT_EQ(events[2].Get("result"), TgaValue(true));
  EXPECT_TRUE(third_.Queries().empty());
}

TEST_F(DohTest, WhenEveryEndpointFailsTheHostStaysUnresolvedAndTheNextCallStartsOver) {
  first_.ReplyRaw("busy", 503);
  second_.ReplyRaw("{not json");
  third_.ReplyRaw(R"({"Status": 3, "Comment": "no such name"})");

  ASSERT_TRUE(Resolve("https://gone.kestrin.test/"));

  std::vector<DohEvent> events = Events();
  ASSERT_THAT(EventNames(), ElementsAre("DoH_Start", "DoH_Error", "DoH_Error", "DoH_Error", "DoH_Finish"));
  EXPECT_EQ(events[1].Get("message"), TgaValue("Dns Response Status Code Error uri:" + EndPoint(first_) +
                                               " code:503 reason:Service Unavailable"));
  EXPECT_EQ(events[2].Get("message"), TgaValue("The reply is not JSON."));
  EXPECT_EQ(events[3].Get("message"), TgaValue("DNS RCode Error code:3, comment:no such name"));
  EXPECT_EQ(events[4].properties,
            (runtime::TgaProperties{{"host", "gone.kestrin.test"}, {"result", false}, {"answers", ""}}));
  EXPECT_EQ(manager_->GetIPAddresses("gone.kestrin.test"), std::vector<std::string>{});
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "host:gone.kestrin.test The reply is not JSON."));

  ASSERT_TRUE(Resolve("https://gone.kestrin.test/"));
  EXPECT_EQ(first_.Queries().size(), 2u);
  EXPECT_EQ(Events().size(), 10u);
}

TEST_F(DohTest, RepliesWithoutAddressesMoveOnWithoutAnErrorAndHostileOnesAreRefused) {
  first_.Answer("alias.kestrin.test", {{{"name", "alias.kestrin.test."}, {"type", 5}, {"TTL", 60}, {"data", "x."}}});
  second_.ReplyRaw(R"({"Status":0,"Answer":[{"name":"a.","type":1,"TTL":1,"data":"evil.example/"}]})");
  third_.ReplyRaw("{\"Status\":0,\"Answer\":[" + std::string(2 << 20, ' ') + "]}");

  ASSERT_TRUE(Resolve("https://alias.kestrin.test/"));

  std::vector<DohEvent> events = Events();
  ASSERT_THAT(EventNames(), ElementsAre("DoH_Start", "DoH_Error", "DoH_Error", "DoH_Finish"));
  EXPECT_EQ(events[1].Get("dns"), TgaValue(EndPoint(second_)));
  EXPECT_EQ(events[1].Get("message"), TgaValue("An A answer's data is not an IPv4 address."));
  EXPECT_EQ(events[2].Get("message"), TgaValue("The reply is larger than 1048576 bytes."));
  std::string host, ip;
  EXPECT_FALSE(manager_->GetHostAddress("https://alias.kestrin.test/", host, ip));
}

TEST_F(DohTest, AnEndpointWhoseCertificateIsNotTrustedIsNotBelieved) {
  first_.AnswerAddresses("api.kestrin.test", {"10.0.0.7"});
  runtime::DoHManager untrusting(runtime::DoHSettings{{EndPoint(first_)}, ""});
  std::vector<std::string> messages;
  untrusting.SetLogEvent([&](const std::string& name, const runtime::TgaProperties& properties) {
    if (name == "DoH_Error")
      messages.push_back(std::get<std::string>(DohEvent{name, properties}.Get("message").value()));
  });

  ASSERT_TRUE(Await(untrusting.QueryAsync("https://api.kestrin.test/", 5000)));

  EXPECT_EQ(untrusting.GetIPAddresses("api.kestrin.test"), std::vector<std::string>{});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0], ::testing::HasSubstr("certificate"));
  EXPECT_TRUE(first_.Queries().empty());
}

TEST_F(DohTest, ResoluteAllResolvesEveryNameOneAfterTheOther) {
  first_.AnswerAddresses("a.kestrin.test", {"10.0.1.1"});
  first_.AnswerAddresses("b.kestrin.test", {"10.0.1.2"});

  manager_->ResoluteAll({"a.kestrin.test", "b.kestrin.test", "a.kestrin.test"});

  ASSERT_TRUE(FramesUntil([&] { return Events().size() == 4; }))
      << ::testing::PrintToString(EventNames()) << " queries " << first_.Queries().size();
  EXPECT_THAT(EventNames(), ElementsAre("DoH_Start", "DoH_Finish", "DoH_Start", "DoH_Finish"));
  EXPECT_EQ(Events()[0].Get("host"), TgaValue("a.kestrin.test"));
  EXPECT_EQ(manager_->GetIPAddresses("b.kestrin.test"), (std::vector<std::string>{"10.0.1.2"}));
}

TEST_F(DohTest, AThousandCallersOnEightThreadsMakeOneLookupPerHostAndAllResume) {
  constexpr int kHosts = 10, kThreads = 8, kCalls = 1000;
  for (int h = 0; h < kHosts; ++h) first_.AnswerAddresses("h" + std::to_string(h) + ".kestrin.test", {"10.1.0.1"});
  first_.Hold();
  std::vector<std::vector<engine::Task<>>> tasks(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = t; i < kCalls; i += kThreads)
        tasks[t].push_back(manager_->QueryAsync("https://h" + std::to_string(i % kHosts) + ".kestrin.test/", 10000));
    });
  for (std::thread& thread : threads) thread.join();
  std::atomic<int> resumed = 0;
  for (auto& list : tasks)
    for (auto& task : list) task.OnCompleted([&] { ++resumed; });
  first_.Release();

  ASSERT_TRUE(FramesUntil([&] { return resumed == kCalls; })) << resumed << " of " << kCalls << " resumed";
  std::map<std::string, int> perHost;
  for (const DohPeer::Query& query : first_.Queries()) ++perHost[query.name];
  EXPECT_EQ(perHost.size(), static_cast<size_t>(kHosts));
  for (const DohEvent& event : Events())
    if (event.name == "DoH_Error") ADD_FAILURE() << std::get<std::string>(event.Get("message").value());
  for (const auto& [host, count] : perHost) EXPECT_EQ(count, 1) << host;
  for (int h = 0; h < kHosts; ++h)
    EXPECT_EQ(manager_->GetIPAddresses("h" + std::to_string(h) + ".kestrin.test"),
              std::vector<std::string>{"10.1.0.1"});
}

TEST_F(DohTest, DestroyingTheResolverCancelsHeldQueriesAndReleasesTheirWaiters) {
  first_.Hold();
  engine::Task<> waiting = manager_->QueryAsync("https://held.kestrin.test/", 0);
  // The walk waits on the held host before it reaches the other one.
  manager_->ResoluteAll({"other.kestrin.test"});
  ASSERT_TRUE(first_.WaitForQueries(1));

  manager_.reset();

  ASSERT_TRUE(Await(waiting));
  EXPECT_THAT(EventNames(), ElementsAre("DoH_Start"));
}

TEST_F(DohTest, BothHttpStacksReachAHostAtTheAddressItResolvedTo) {
  // "kestrin.test" exists only in the resolver: the certificate names it, no DNS does.
  first_.AnswerAddresses("kestrin.test", {"127.0.0.1"});
  peer_.Serve("/ok", {.body = "reached"});
  engine().http().SetCaBundle(certificates_.caFile().string());
  const std::string url = peer_.Url("/ok", "kestrin.test");

  auto client = std::make_shared<runtime::ClientHttpRequest>(url, "GET", 5, 5, manager_);
  std::shared_ptr<runtime::HttpData> answer = SendAndWait(*client, /*dohMode=*/true);
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE(answer->IsSuccess);
  EXPECT_EQ(answer->DataAsText(), "reached");

  auto system = std::make_shared<runtime::SystemHttpRequest>(url, "GET", 5, manager_);
  EXPECT_EQ(system->ConnectAddress(), "127.0.0.1");
  answer = SendAndWait(*system);
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE(answer->IsSuccess);
  EXPECT_EQ(first_.Queries().size(), 1u);
  engine().http().SetCaBundle("");
}

TEST_F(DohTest, EndpointsComeWholeFromTheConfigurationOrDefaultToCloudflare) {
  EXPECT_EQ(runtime::DoHSettings::FromConfig(nullptr, "").endPoints,
            (std::vector<std::string>{"https://1.1.1.1/dns-query", "https://1.0.0.1/dns-query",
                                      "https://cloudflare-dns.com/dns-query"}));
  SetConfig("DoHEndPoints", "https://127.0.0.1:9/a||https://[::1]:9/b|");
  runtime::DoHSettings settings = runtime::DoHSettings::FromConfig(config_, "roots.pem");
  EXPECT_EQ(settings.endPoints, (std::vector<std::string>{"https://127.0.0.1:9/a", "https://[::1]:9/b"}));
  EXPECT_EQ(settings.caBundle, "roots.pem");
}

TEST_F(NetworkTest, TheNetworkCheckFollowsAnInstalledProbe) {
  bool online = false;
  runtime::SetReachabilityProbe([&] { return online; });
  EXPECT_FALSE(network_->CheckNetworkActive());
  online = true;
  EXPECT_TRUE(network_->CheckNetworkActive());
  runtime::SetReachabilityProbe({});
}

}  // namespace
}  // namespace kestrin::testing
