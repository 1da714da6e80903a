/*
 * Runs an HTTP client against a peer on loopback and checks how transfers end: completed, timed
 * out, failed, refused or aborted. The tests register routes, start the peer, start requests and
 * then step frames, since completions reach their handlers through the engine's frames. Route
 * handlers run on the peer's threads, so the flags and counters they change are atomic, while the
 * response handlers use plain variables. Requests in flight together may finish in either order,
 * so results go into fixed slots or are told apart by content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/net/http_client.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_peer.h"

namespace kestrin::engine::net {
namespace {

class HttpClientTest : public testing::EngineTest {
 protected:
  // Waits, without running frames, until `done` or about five seconds of real time.
  template <class Pred>
  static void WaitUntil(Pred done) {
    // Returns quietly when time runs out, so the caller has to check the condition again. It
    // leaves posted work queued, which the tests about aborts and handler lifetime depend on.
    for (int i = 0; i < 5000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Steps frames until `done` or about five seconds of real time.
  template <class Pred>
  void FramesUntil(Pred done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      // Frames run the posted completions; sleeping alone would leave `done` false. The short
      // sleep gives the network threads time between steps.
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(HttpClientTest, GetAndPostOverLoopbackCompleteOnMainThreadNeverInsideStart) {
  testing::HttpPeer peer;
  peer.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", "Wed, 30 Dec 2026 06:00:00 GMT");
    res.set_content("hi", "text/plain");
  });
  peer.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.body + "|" + req.get_header_value("X-Test"), "text/plain");
  });
  peer.Start();
  HttpClient client(engine(), {});
  std::vector<HttpResponse> responses;
  // Starts as an id that matches no running thread, so the comparison below also fails if the
  // handler did not run.
  std::thread::id where;
  client.Start({.method = "GET", .url = peer.Url("/hello")}, [&](HttpResponse r) {
    where = std::this_thread::get_id();
    responses.push_back(std::move(r));
  });
  HttpRequest post{.method = "POST", .url = peer.Url("/echo"), .body = "body"};
  post.headers.Add("X-Test", "yes");
  client.Start(post, [&](HttpResponse r) { responses.push_back(std::move(r)); });
  // No frame has run since the two starts, so a response here would mean a handler was called from
  // inside Start.
  EXPECT_TRUE(responses.empty());
  FramesUntil([&] { return responses.size() == 2; });
  ASSERT_EQ(responses.size(), 2u);
  EXPECT_EQ(where, std::this_thread::get_id());
  for (const auto& r : responses) {
    EXPECT_EQ(r.outcome, HttpOutcome::Finished);
    EXPECT_EQ(r.status, 200);
  }
  // The two transfers may complete in either order, so the body decides which response is which.
  auto hello = responses[0].body == "hi" ? responses[0] : responses[1];
  auto echo = responses[0].body == "hi" ? responses[1] : responses[0];
  // The peer sent "Date" and the lookup uses "date": header names match regardless of case.
  EXPECT_EQ(*hello.headers.Find("date"), "Wed, 30 Dec 2026 06:00:00 GMT");
  EXPECT_EQ(echo.body, "body|yes");
}

TEST_F(HttpClientTest, StreamedBodyArrivesInPiecesBeforeCompletion) {
  testing::HttpPeer peer;
  // Larger than two fragments (2 x 262,144 = 524,288), so the body needs at least three pieces to
  // stay within the limit checked below.
  std::string big(700'000, 'x');
  peer.server().Get("/big", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "application/octet-stream"); });
  peer.Start();
  HttpClient client(engine(), {});
  std::vector<size_t> pieces;
  bool done = false;
  HttpResponse last;
  client.Start(
      {.url = peer.Url("/big"), .fragmentSize = 262'144},
      [&](HttpResponse r) {
        done = true;
        last = std::move(r);
      },
      [&](std::string_view piece) {
        EXPECT_FALSE(done);
        pieces.push_back(piece.size());
      });
  FramesUntil([&] { return done; });
  ASSERT_TRUE(done);
  size_t total = 0;
  for (size_t p : pieces) {
    EXPECT_LE(p, 262'144u);
    total += p;
  }
  EXPECT_EQ(total, big.size());
  // A body handed to the data handler is not collected in the response as well.
  EXPECT_TRUE(last.body.empty());
}

TEST_F(HttpClientTest, TimeoutsResetsAndRefusalsEndAsFailures) {
  testing::HttpPeer peer;
  peer.server().Get("/stall", [](const httplib::Request&, httplib::Response& res) {
    // Five times the 0.3 second limit set below, so the time limit ends the request well before
    // the reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content("late", "text/plain");
  });
  peer.server().Get("/reset", [](const httplib::Request&, httplib::Response& res) {
    // Announces 1000 bytes but delivers 7, so the client can tell that the body is incomplete.
    res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("partial", 7);
      return false;  // the peer drops the connection mid-body
    });
  });
  peer.Start();
  HttpClient client(engine(), {});
  std::vector<HttpResponse> results(3);
  int done = 0;
  // The result is stored before the count goes up, so once `done` is 3 all three slots are filled.
  client.Start({.url = peer.Url("/stall"), .timeoutSeconds = 0.3}, [&](HttpResponse r) { results[0] = r, ++done; });
  client.Start({.url = peer.Url("/reset")}, [&](HttpResponse r) { results[1] = r, ++done; });
  client.Start({.url = "http://127.0.0.1:1/refused"}, [&](HttpResponse r) { results[2] = r, ++done; });
  FramesUntil([&] { return done == 3; });
  ASSERT_EQ(done, 3);
  EXPECT_EQ(results[0].outcome, HttpOutcome::TimedOut);
  EXPECT_EQ(results[1].outcome, HttpOutcome::Error);
  EXPECT_EQ(results[2].outcome, HttpOutcome::Error);
  EXPECT_FALSE(results[2].error.empty());
}

TEST_F(HttpClientTest, HttpsIsVerifiedAgainstTheConfiguredCaAndTheHostName) {
  testing::TestCertificates certificates;
  testing::HttpPeer peer(certificates);
  peer.server().Get("/secure", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("host=" + req.get_header_value("Host"), "text/plain");
  });
  peer.Start();
  // The two clients differ in their CA setting: this one is given the test CA, the next one is
  // left with the defaults.
  HttpClient trusting(engine(), {certificates.caFile().string()});
  HttpClient system(engine(), {});
  std::vector<HttpResponse> results(3);
  int done = 0;
  // A name the system resolver does not know, connected to loopback: the TLS check stays on the name.
  std::string resolve = "kestrin.test:" + std::to_string(peer.port()) + ":127.0.0.1";
  // The resolve entry has the form name:port:address. It changes where the connection goes, while
  // the URL's name is still used for the certificate check and the Host header.
  trusting.Start({.url = peer.Url("/secure?q=kestrin.test", "kestrin.test"), .resolve = {resolve}},
                 [&](HttpResponse r) { results[0] = r, ++done; });
  system.Start({.url = peer.Url("/secure", "localhost")}, [&](HttpResponse r) { results[1] = r, ++done; });
  // A name the certificate does not carry.
  std::string wrongName = "other.test:" + std::to_string(peer.port()) + ":127.0.0.1";
  // Same trusted CA and same peer as the first request, so the name is the one thing left that can
  // make it fail.
  trusting.Start({.url = peer.Url("/secure", "other.test"), .resolve = {wrongName}},
                 [&](HttpResponse r) { results[2] = r, ++done; });
  FramesUntil([&] { return done == 3; });
  ASSERT_EQ(done, 3);
  EXPECT_EQ(results[0].outcome, HttpOutcome::Finished);
  // The port is part of the Host header because it is not the default one for https.
  EXPECT_EQ(results[0].body, "host=kestrin.test:" + std::to_string(peer.port()));
  EXPECT_EQ(results[1].outcome, HttpOutcome::Error);  // the test CA is not a system root
  EXPECT_EQ(results[2].outcome, HttpOutcome::Error);
}

TEST_F(HttpClientTest, AbortedRequestRunsNoCallback) {
  testing::HttpPeer peer;
  peer.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    res.set_content("x", "text/plain");
  });
  peer.Start();
  HttpClient client(engine(), {});
  bool called = false;
  auto id = client.Start({.url = peer.Url("/slow")}, [&](HttpResponse) { called = true; });
  client.Abort(id);
  bool other = false;
  // A second request to the same slow route acts as a clock: it starts after the aborted one and
  // takes as long, so the first would have had time to answer by the time this one completes.
  client.Start({.url = peer.Url("/slow")}, [&](HttpResponse) { other = true; });
  FramesUntil([&] { return other; });
  EXPECT_TRUE(other);
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, AbortAfterTheCompletionWasPostedStillRunsNoCallback) {
  testing::HttpPeer peer;
  std::atomic<bool> answered{false};
  peer.server().Get("/quick", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("x", "text/plain");
    answered = true;
  });
  peer.Start();
  HttpClient client(engine(), {});
  bool called = false;
  // Taken before the start, so that work already queued in the engine is not mistaken for the
  // completion.
  size_t queued = engine().PostedCount();
  auto id = client.Start({.url = peer.Url("/quick")}, [&](HttpResponse) { called = true; });
  // Until the worker has posted the completion; no frame has run it.
  WaitUntil([&] { return answered && engine().PostedCount() > queued; });
  ASSERT_GT(engine().PostedCount(), queued);
  // The completion is already in the queue here, so the abort has to take effect when the queued
  // work runs, not just in the transfer.
  client.Abort(id);
  Frame(3);
  EXPECT_FALSE(called);
}

// Notes the thread it dies on. A handler holding one shows where the handler's captures die.
struct Witness {
  // Borrows both pointers, so the mutex and the list have to outlive the last handler that holds a
  // witness.
  Witness(std::mutex& m, std::vector<std::thread::id>& d) : mutex(&m), deaths(&d) {}
  // Without copies, one witness records exactly one death.
  Witness(const Witness&) = delete;
  Witness& operator=(const Witness&) = delete;
  std::mutex* mutex;
  std::vector<std::thread::id>* deaths;
  ~Witness() {
    // The destructor may run on whichever thread drops the last handler, so the shared list needs
    // the lock.
    std::lock_guard lock(*mutex);
    deaths->push_back(std::this_thread::get_id());
  }
};

TEST_F(HttpClientTest, HandlersOfAbortedAndUnfinishedTransfersDieOnTheMainThread) {
  testing::HttpPeer peer;
  std::atomic<int> arrived{0};
  std::atomic<bool> release{false};
  // The reply waits until the client is gone, so the second transfer is in flight then.
  peer.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    ++arrived;
    WaitUntil([&] { return release.load(); });
    res.set_content("x", "text/plain");
  });
  peer.Start();
  std::mutex mutex;
  std::vector<std::thread::id> deaths;
  auto start = [&](HttpClient& client) {
    // Both handlers share one witness, and the local reference goes when this lambda returns. The
    // death is therefore recorded when the last copy of either handler is destroyed.
    auto witness = std::make_shared<Witness>(mutex, deaths);
    return client.Start({.url = peer.Url("/slow")}, [witness](HttpResponse) {}, [witness](std::string_view) {});
  };
  {
    auto client = std::make_unique<HttpClient>(engine(), HttpClient::Options{});
    client->Abort(start(*client));
    start(*client);
    // The second one reached the peer: the worker took the abort, queued before it, too.
    WaitUntil([&] { return arrived >= 1; });
    // A count of one shows that the aborted request did not reach the peer, so the transfer now
    // waiting there is the second.
    ASSERT_EQ(arrived, 1);
    client.reset();  // with the second one in flight
  }
  // Lets the waiting route return; otherwise it would hold its thread until its own five seconds
  // ran out.
  release = true;
  // Gives handlers handed back to the main thread a frame in which to be destroyed before the
  // deaths are counted.
  Frame();
  std::lock_guard lock(mutex);
  // Two starts with one witness each. A missing entry would be a handler that is still alive.
  ASSERT_EQ(deaths.size(), 2u);
  for (std::thread::id where : deaths) EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(HttpClientTest, BodyOverTheCapEndsAsAnErrorUnlessADataHandlerTakesIt) {
  testing::HttpPeer peer;
  std::string body(5000, 'x');
  peer.server().Get("/sized",
                    [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); });
  peer.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
    // Sends 500 bytes per call: offsets 0 to 4500 give ten writes, and the call at offset 5000
    // ends the body. Chunked replies announce no length, so the client has to count what arrives.
    res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
      if (offset < body.size()) sink.write(body.data() + offset, std::min<size_t>(500, body.size() - offset));
      else sink.done();
      return true;
    });
  });
  peer.Start();
  HttpClient client(engine(), {});
  struct Case {
    const char* path;
    size_t cap;
    bool streamed;
    HttpOutcome outcome;
  };
  // The last row has the same path and cap as the second but streams its body, so all 5000 bytes
  // pass a cap of 1000.
  const Case cases[] = {
      {"/sized", 1000, false, HttpOutcome::Error},     // refused on the announced length
      {"/chunked", 1000, false, HttpOutcome::Error},   // refused as the bytes arrive
      {"/sized", 5000, false, HttpOutcome::Finished},  // exactly the cap
      {"/chunked", 1000, true, HttpOutcome::Finished},
  };
  std::vector<HttpResponse> results(std::size(cases));
  std::vector<size_t> streamedBytes(std::size(cases));
  int done = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    HttpRequest request{.url = peer.Url(cases[i].path)};
    request.maxBodyBytes = cases[i].cap;
    HttpClient::DataHandler onData;
    // Left empty for the other rows, so the client collects their bodies itself and the cap
    // applies.
    if (cases[i].streamed) onData = [&, i](std::string_view piece) { streamedBytes[i] += piece.size(); };
    // The index is captured by value because the handlers run after the loop has moved on.
    client.Start(request, [&, i](HttpResponse r) { results[i] = std::move(r), ++done; }, onData);
  }
  FramesUntil([&] { return done == static_cast<int>(std::size(cases)); });
  ASSERT_EQ(done, static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].path) + " cap " + std::to_string(cases[i].cap));
    EXPECT_EQ(results[i].outcome, cases[i].outcome);
    if (cases[i].outcome == HttpOutcome::Error) {
      // The number is written out, which works because both failing rows use a cap of 1000. A row
      // with another cap needs its own text.
      EXPECT_EQ(results[i].error, "the response body is larger than 1000 bytes");
      EXPECT_TRUE(results[i].body.empty());
    } else {
      // One of the two terms is 0: 5000 + 0 when collected, 0 + 5000 when streamed.
      EXPECT_EQ(results[i].body.size() + streamedBytes[i], body.size());
    }
  }
}

TEST_F(HttpClientTest, TimeOutsThatAreNoSaneNumberTakeTheDefaultAndTinyOnesStillLimit) {
  testing::HttpPeer peer;
  peer.server().Get("/quick",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  peer.server().Get("/stall", [](const httplib::Request&, httplib::Response& res) {
    // Short enough that a request without a limit would finish within the wait below and be caught
    // by the last check.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    res.set_content("late", "text/plain");
  });
  peer.Start();
  HttpClient client(engine(), {});
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::vector<HttpResponse> results(3);
  int done = 0;
  client.Start({.url = peer.Url("/quick"), .timeoutSeconds = kInf, .connectTimeoutSeconds = kNaN},
               [&](HttpResponse r) { results[0] = r, ++done; });
  // 1e300 is finite, so a test for infinity or NaN alone would let it through, yet it is far too
  // large for an integer count of milliseconds.
  client.Start({.url = peer.Url("/quick"), .timeoutSeconds = 1e300, .connectTimeoutSeconds = -kInf},
               [&](HttpResponse r) { results[1] = r, ++done; });
  // One microsecond is 0.001 milliseconds, which would become 0 if cut to whole milliseconds.
  client.Start({.url = peer.Url("/stall"), .timeoutSeconds = 1e-6}, [&](HttpResponse r) { results[2] = r, ++done; });
  FramesUntil([&] { return done == 3; });
  ASSERT_EQ(done, 3);
  EXPECT_EQ(results[0].outcome, HttpOutcome::Finished);
  EXPECT_EQ(results[1].outcome, HttpOutcome::Finished);
  EXPECT_NE(results[2].outcome, HttpOutcome::Finished);  // a millisecond, not "no limit"
}

}  // namespace
}  // namespace kestrin::engine::net
