/*
 * Runs the HTTP client against a local peer and checks which response handlers run, and when. Each
 * test starts exchanges and steps frames until a quick request to /host has been answered. The
 * /stall exchanges are slow enough to be still open by then, so their silent handlers show that
 * destruction or an abort cut them short.
 */
#include "engine/net/system_http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/engine_fixture.h"
#include "tests/support/http_peer.h"

namespace kestrin::engine::net {
namespace {

class SystemHttpClientTest : public testing::EngineTest {
 protected:
  SystemHttpClientTest() {
    // The head promises ten body bytes. Sent one at a time with a second's pause, they take about
    // ten seconds, longer than FramesUntil waits.
    peer_.ServeRaw("/stall", {.head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n",
                              .repeat = "s",
                              .pause = std::chrono::milliseconds(1000)});
    peer_.server().Get("/host", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("host=" + req.get_header_value("Host"), "text/plain");
    });
    peer_.Start();
  }
  // Steps frames until `done` or about five seconds of real time.
  template <class Pred>
  bool FramesUntil(Pred done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more so that a change made by the very last frame still counts.
    return done();
  }

  testing::HttpPeer peer_;
};

TEST_F(SystemHttpClientTest, DestroyingTheClientEndsItsExchangesAtOnceAndRunsNoHandler) {
  int called = 0;
  {
    SystemHttpClient client(engine());
    for (int i = 0; i < 6; ++i)
      client.Start({.url = peer_.Url("/stall"), .timeoutSeconds = 600}, "", [&](HttpResponse) { ++called; });
    // A quick exchange started after them ends once they are well under way.
    std::optional<HttpResponse> quick;
    client.Start({.url = peer_.Url("/host")}, "", [&](HttpResponse r) { quick = std::move(r); });
    ASSERT_TRUE(FramesUntil([&] { return quick.has_value(); }));
  }
  // Gives a handler left queued by the destroyed client the chance to run; without these frames
  // the zero below would prove little.
  Frame(3);
  EXPECT_EQ(called, 0);
}

TEST_F(SystemHttpClientTest, AnAbortedExchangeRunsNoHandlerAndHoldsUpNoOther) {
  SystemHttpClient client(engine());
  bool aborted = false;
  SystemHttpClient::RequestId id =
      client.Start({.url = peer_.Url("/stall"), .timeoutSeconds = 600}, "", [&](HttpResponse) { aborted = true; });
  client.Abort(id);
  std::optional<HttpResponse> other;
  client.Start({.url = peer_.Url("/host")}, "", [&](HttpResponse r) { other = std::move(r); });
  ASSERT_TRUE(FramesUntil([&] { return other.has_value(); }));
  EXPECT_EQ(other->outcome, HttpOutcome::Finished);
  Frame(3);
  EXPECT_FALSE(aborted);
}

TEST_F(SystemHttpClientTest, PinnedAddressesStandForTheHostWhoseNameTheRequestKeeps) {
  SystemHttpClient client(engine());
  std::string port = std::to_string(peer_.port());
  std::optional<HttpResponse> answer;
  // Names under .test do not resolve publicly, so a finished exchange shows that the matching pin
  // was used and the entry for the other host passed over.
  client.Start({.url = peer_.Url("/host", "pinned.test"),
                .resolve = {"other.test:" + port + ":127.0.0.9", "pinned.test:" + port + ":127.0.0.2,127.0.0.1"}},
               "", [&](HttpResponse r) { answer = std::move(r); });
  ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->outcome, HttpOutcome::Finished) << answer->error;
  EXPECT_EQ(answer->body, "host=pinned.test:" + port);
}

}  // namespace
}  // namespace kestrin::engine::net
