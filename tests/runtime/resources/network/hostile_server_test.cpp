// Both request kinds against a server that misbehaves on purpose: every case ends, on
// time, with one callback and the reason in the log, and holds no more memory than the
// bounds allow.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "runtime/resources/network/client_http_request.h"
#include "runtime/resources/network/system_http_request.h"
#include "tests/runtime/resources/network/network_fixture.h"

namespace kestrin::runtime {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

constexpr std::chrono::milliseconds kTrickle{50};

std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

const std::string kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

struct HostileCase {
  const char* path;
  testing::RawReply reply;
  // What the log says for each kind; empty: the request succeeds with `body`.
  std::string clientError;
  std::string systemError;
  std::string body = "ok";
};

const std::string kClientTimedOut = "Processing the request Timed Out!";
const std::string kSystemTimedOut = "[SystemHttpRequest] Error: The request timed out after 1 s.";
const std::string kSystemHeaders =
    "[SystemHttpRequest] Error: The request failed: the response headers are larger "
    "than 307200 bytes.";

std::vector<HostileCase> Cases() {
  return {
      // A status line long enough to overflow a recursive matcher's stack.
      {"/long-status-line",
       {.head = "HTTP/1.1 200 " + std::string(30000, 'A') + "\r\nContent-Length: 2\r\n\r\nok"},
       "",
       ""},
      // One byte at a time, slower than the time-out, in each part of the answer.
      {"/trickle-body",
       {.head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", .repeat = "b", .pause = kTrickle},
       kClientTimedOut,
       kSystemTimedOut},
      {"/trickle-headers",
       {.head = "HTTP/1.1 200 OK\r\n", .repeat = "h", .pause = kTrickle},
       kClientTimedOut,
       kSystemTimedOut},
      {"/trickle-chunks",
       {.head = kChunked, .repeat = "1\r\nc\r\n", .pause = kTrickle},
       kClientTimedOut,
       kSystemTimedOut},
      {"/endless-continue",
       {.repeat = "HTTP/1.1 100 Continue\r\n\r\n", .pause = kTrickle},
       kClientTimedOut,
       kSystemTimedOut},
      // Header bytes without end, as fast as the client reads them.
      {"/endless-headers",
       {.head = "HTTP/1.1 200 OK\r\n", .repeat = "X-Filler: " + std::string(1000, 'f') + "\r\n"},
       "Request Finished with Error! ",
       kSystemHeaders},
      {"/endless-header-line",
       {.head = "HTTP/1.1 200 OK\r\nX-Long: ", .repeat = std::string(1000, 'l')},
       "Request Finished with Error! ",
       kSystemHeaders},
      {"/tiny-header-lines",
       {.head = "HTTP/1.1 200 OK\r\n", .repeat = Repeated("a:b\r\n", 200)},
       "Request Finished with Error! ",
       kSystemHeaders},
      {"/endless-continue-fast",
       {.repeat = Repeated("HTTP/1.1 100 Continue\r\n\r\n", 40)},
       "Request Finished with Error! ",
       kSystemHeaders},
      {"/endless-chunk-extension",
       {.head = kChunked + "2;ext=", .repeat = std::string(1000, 'e')},
       kClientTimedOut,
       kSystemHeaders},
      {"/endless-trailers",
       {.head = kChunked + "2\r\nok\r\n0\r\n", .repeat = "X-Trailer: " + std::string(1000, 't') + "\r\n"},
       "Request Finished with Error! the response headers are larger than 307200 bytes",
       kSystemHeaders},
      // Malformed framing. libcurl takes the last of two lengths.
      {"/two-lengths",
       {.head = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nokk"},
       "",
       "[SystemHttpRequest] Error: The request failed: bad Content-Length.",
       "okk"},
      {"/nul-in-header",
       {.head = "HTTP/1.1 200 OK\r\nX-Bad: a\0b\r\nContent-Length: 2\r\n\r\nok"s},
       "Request Finished with Error! ",
       "[SystemHttpRequest] Error: The request failed: bad value."},
  };
}

class HostileServerTest : public testing::NetworkTest {
 protected:
  // Sends one GET with a time-out of 1 s and waits for its callback; counts the calls.
  std::shared_ptr<HttpData> FetchOnce(const std::string& url, NetworkPlugin plugin, int& calls) {
    std::shared_ptr<HttpData> answer;
    network_->Create(url, "GET", 1, -1, plugin)->Send([&](std::shared_ptr<HttpData> data) {
      ++calls;
      answer = std::move(data);
    });
    FramesUntil([&] { return answer != nullptr; });
    Frame(3);
    return answer;
  }
  std::string Lines(engine::LogChannel channel) {
    std::string all;
    for (const std::string& line : log().Texts(channel)) all += line + "\n";
    return all;
  }
};

TEST_F(HostileServerTest, EveryMisbehaviourEndsWithOneCallbackAndItsReason) {
  testing::HttpPeer peer;
  for (const HostileCase& c : Cases()) peer.ServeRaw(c.path, c.reply);
  peer.Start();
  for (const HostileCase& c : Cases()) {
    for (NetworkPlugin plugin : {NetworkPlugin::ClientHttp, NetworkPlugin::SystemHttp}) {
      SCOPED_TRACE(std::string(c.path) + (plugin == NetworkPlugin::SystemHttp ? " (system)" : " (client)"));
      log().Clear();
      int calls = 0;
      std::shared_ptr<HttpData> answer = FetchOnce(peer.Url(c.path), plugin, calls);
      ASSERT_NE(answer, nullptr);
      EXPECT_EQ(calls, 1);
      const std::string& expected = plugin == NetworkPlugin::SystemHttp ? c.systemError : c.clientError;
      if (expected.empty()) {
        EXPECT_TRUE(answer->IsSuccess);
        EXPECT_EQ(answer->DataAsText(), c.body);
        continue;
      }
      EXPECT_TRUE(answer->IsError);
      EXPECT_FALSE(answer->IsSuccess);
      EXPECT_FALSE(answer->Data().has_value());
      engine::LogChannel channel =
          plugin == NetworkPlugin::SystemHttp ? engine::LogChannel::Warning : engine::LogChannel::Error;
      EXPECT_THAT(Lines(channel), HasSubstr(expected));
    }
  }
  engine().threadPool().WaitIdle();
  EXPECT_EQ(NetworkHelper::HeldBodyBudget()->held(), 0u);
}

TEST_F(HostileServerTest, ServerTextReachesTheLogAsItsFirstKilobyteWithItsSize) {
  testing::HttpPeer peer;
  const size_t size = size_t{2} << 20;
  peer.ServeRaw("/error-page", {.head = "HTTP/1.1 500 " + std::string(5000, 'R') + "\r\nContent-Length: " +
                                        std::to_string(size) + "\r\n\r\n" + std::string(size, 'x')});
  peer.Start();
  for (NetworkPlugin plugin : {NetworkPlugin::ClientHttp, NetworkPlugin::SystemHttp}) {
    SCOPED_TRACE(static_cast<int>(plugin));
    log().Clear();
    int calls = 0;
    ASSERT_NE(FetchOnce(peer.Url("/error-page"), plugin, calls), nullptr);
    EXPECT_EQ(calls, 1);
    std::vector<engine::LogCapture::Line> lines = log().Lines();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_LT(line.text.size(), 3000u);
    std::string logged = Lines(engine::LogChannel::Error) + Lines(engine::LogChannel::Warning);
    EXPECT_THAT(logged, HasSubstr(std::string(1024, 'R') + "... (5000 bytes)"));
    if (plugin == NetworkPlugin::ClientHttp) {
      EXPECT_THAT(logged, HasSubstr(" Message: " + std::string(1024, 'x') + "... (2097152 bytes)\nurl:"));
    }
  }
}

TEST_F(HostileServerTest, StalledSystemExchangesHoldUpNoOtherWork) {
  testing::HttpPeer peer;
  peer.ServeRaw("/stall", {.head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n",
                           .repeat = "s",
                           .pause = std::chrono::milliseconds(1000)});
  peer.Serve("/quick", {.body = "ok"});
  peer.Start();
  // More stalled exchanges than the pool has threads, each with a long time-out; the
  // engine's end cancels them.
  int stalledCalls = 0;
  for (int i = 0; i < 8; ++i)
    network_->Create(peer.Url("/stall"), "GET", 600, -1, NetworkPlugin::SystemHttp)->Send([&](auto) {
      ++stalledCalls;
    });
  std::atomic<bool> poolRan = false;
  engine().threadPool().Submit([&] { poolRan = true; });
  int calls = 0;
  for (NetworkPlugin plugin : {NetworkPlugin::SystemHttp, NetworkPlugin::ClientHttp}) {
    std::shared_ptr<HttpData> answer = FetchOnce(peer.Url("/quick"), plugin, calls);
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->IsSuccess);
  }
  EXPECT_TRUE(FramesUntil([&] { return poolRan.load(); }));
  EXPECT_EQ(stalledCalls, 0);
}

TEST_F(HostileServerTest, BodiesPastTheHeldBudgetFailTheirRequest) {
  struct Restore {
    ~Restore() { NetworkHelper::SetMaxHeldBodySize(NetworkHelper::kDefaultMaxHeldBodySize); }
  } restore;
  testing::HttpPeer peer;
  peer.Serve("/big", {.body = std::string(size_t{1} << 20, 'b')});
  peer.Serve("/small", {.body = "ok"});
  peer.Start();
  NetworkHelper::SetMaxHeldBodySize(size_t{512} << 10);
  for (NetworkPlugin plugin : {NetworkPlugin::ClientHttp, NetworkPlugin::SystemHttp}) {
    SCOPED_TRACE(static_cast<int>(plugin));
    log().Clear();
    int calls = 0;
    std::shared_ptr<HttpData> big = FetchOnce(peer.Url("/big"), plugin, calls);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->IsError);
    EXPECT_FALSE(big->Data().has_value());
    EXPECT_THAT(Lines(engine::LogChannel::Error) + Lines(engine::LogChannel::Warning),
                HasSubstr("the response bodies held in memory would pass 524288 bytes"));
    // What a failed or delivered body held is given back, as the pool frees it.
    engine().threadPool().WaitIdle();
    EXPECT_EQ(NetworkHelper::HeldBodyBudget()->held(), 0u);
    EXPECT_TRUE(FetchOnce(peer.Url("/small"), plugin, calls)->IsSuccess);
    engine().threadPool().WaitIdle();
    EXPECT_EQ(NetworkHelper::HeldBodyBudget()->held(), 0u);
  }
}

TEST_F(HostileServerTest, TheErrorLineTimesTheRequestOnTheDeviceClock) {
  testing::HttpPeer peer;
  peer.ServeRaw("/stall", {.head = "HTTP/1.1 200 OK\r\n", .repeat = "h", .pause = kTrickle});
  peer.Start();
  std::shared_ptr<HttpData> answer;
  network_->Create(peer.Url("/stall"), "GET", 0.3f, -1, NetworkPlugin::ClientHttp)->Send([&](auto data) {
    answer = data;
  });
  // Engine time runs far ahead of the device's clock, as in a run as fast as possible.
  engine().Step(5000);
  clock().AdvanceMs(2000);
  ASSERT_TRUE(FramesUntil([&] { return answer != nullptr; }));
  EXPECT_THAT(Lines(engine::LogChannel::Error), HasSubstr("\ntime:2\n"));
}

}  // namespace
}  // namespace kestrin::runtime
