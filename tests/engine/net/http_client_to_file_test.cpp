/*
 * Downloads response bodies straight into files and checks what is on disk afterwards: resumed,
 * replaced, partly written or untouched. Most tests go through one helper that starts a transfer,
 * steps frames until its completion and records the reported file lengths in the fixture. The last
 * test starts its requests directly, to see how requests sharing a lane are ordered and how one
 * that is still waiting is aborted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/io/files.h"
#include "engine/net/http_client.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_peer.h"

namespace kestrin::engine::net {
namespace {

class HttpToFileTest : public testing::EngineTest {
 protected:
  // Steps frames until `done` or about five seconds of real time.
  template <class Pred>
  void FramesUntil(Pred done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Fetches `path` into `file`, resuming from `from` with a Range header when it is not 0.
  HttpResponse Fetch(HttpClient& client, const std::string& url, const std::filesystem::path& file, uint64_t from) {
    HttpRequest request{.url = url};
    // The range is open-ended: 300,000 becomes "bytes=300000-". The same offset goes to the client
    // below, so the file and the request agree on where the body continues.
    if (from > 0) request.headers.Add("Range", "bytes=" + std::to_string(from) + "-");
    std::optional<HttpResponse> result;
    client.StartToFile(
        request, {.path = file, .resumeFrom = from}, [&](HttpResponse r) { result = std::move(r); },
        [&](uint64_t length) {
          EXPECT_FALSE(result.has_value()) << "progress after completion";
          // Lengths may repeat but not shrink. The list belongs to the fixture, so this also
          // compares with lengths from an earlier fetch.
          EXPECT_GE(length, progress.empty() ? 0 : progress.back());
          progress.push_back(length);
        });
    FramesUntil([&] { return result.has_value(); });
    EXPECT_TRUE(result.has_value());
    // The check above does not stop the helper, so a timed-out fetch returns a default response
    // instead of reading an empty optional.
    return result.value_or(HttpResponse{});
  }

  std::vector<uint64_t> progress;
  testing::TempFolder files;
};

std::string Body() {
  std::string body(900'000, '\0');
  // The letters repeat every 26 bytes, so most shifts show up in a comparison. Offset 300,000
  // falls on 'm' (300,000 % 26 = 12), while a body wrongly restarted there would begin with 'a'.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  return body;
}

TEST_F(HttpToFileTest, ResumedBodyIsAppendedAtTheOffsetAndAWholeOneReplacesTheFile) {
  const std::string body = Body();
  testing::HttpPeer peer;
  peer.Serve("/ranged", {.body = body});
  // Answers a range request with the full body and status 200, so the client has to start the file
  // over instead of appending.
  peer.Serve("/whole", {.body = body, .ignoreRange = true});
  peer.Start();
  HttpClient client(engine(), {});
  struct Case {
    const char* path;
    std::string before;  // the file's content before the request
    uint64_t from;
    long status;
  } cases[] = {
      {"/ranged", body.substr(0, 300'000), 300'000, 206},
      // Bytes past the offset are cut first: the file continues where the range begins.
      {"/ranged", body.substr(0, 300'000) + "garbage", 300'000, 206},
      {"/whole", body.substr(0, 300'000), 300'000, 200},
      {"/whole", "", 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " from " + std::to_string(c.from));
    std::filesystem::path file = files.Write("bundle.tmp", c.before);
    // Needed between rows: the first ends near 900,000 and the second starts again from 300,000,
    // which would look like shrinking progress.
    progress.clear();
    HttpResponse r = Fetch(client, peer.Url(c.path), file, c.from);
    EXPECT_EQ(r.outcome, HttpOutcome::Finished);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.body.empty());
    // Counts the whole file, not just this transfer: 300,000 bytes kept plus 600,000 received.
    EXPECT_EQ(r.bodyFileLength, body.size());
    EXPECT_EQ(files::ReadFile(file), body);
    ASSERT_FALSE(progress.empty());
    EXPECT_LE(progress.back(), body.size());
  }
}

TEST_F(HttpToFileTest, ErrorAnswersAndFailedExchangesLeaveTheFileAlone) {
  const std::string body = Body();
  testing::HttpPeer peer;
  peer.Serve("/missing", {.status = 404, .body = "no such bundle"});
  peer.Serve("/reset", {.body = body, .resetAfter = 100'000});
  peer.Serve("/ranged", {.body = body});
  peer.Start();
  HttpClient client(engine(), {});
  std::filesystem::path file = files.Write("bundle.tmp", "kept");
  HttpResponse missing = Fetch(client, peer.Url("/missing"), file, 0);
  EXPECT_EQ(missing.outcome, HttpOutcome::Finished);
  EXPECT_EQ(missing.status, 404);
  // The text of an error answer goes into the response, even though a body file was given.
  EXPECT_EQ(missing.body, "no such bundle");
  EXPECT_EQ(files::ReadFile(file), "kept");
  // A reset mid-body keeps what arrived, for the next resume.
  HttpResponse reset = Fetch(client, peer.Url("/reset"), file, 0);
  EXPECT_EQ(reset.outcome, HttpOutcome::Error);
  // How much arrives before the reset can vary, so the checks compare the reported length, the
  // file size and the body's prefix with each other instead of a fixed number.
  EXPECT_EQ(reset.bodyFileLength, std::filesystem::file_size(file));
  EXPECT_EQ(files::ReadFile(file), body.substr(0, reset.bodyFileLength));
  // A file shorter than the range would get a hole: refused.
  std::filesystem::path shortFile = files.Write("short.tmp", "abc");
  // With 3 bytes on disk and a range starting at 10, bytes 3 to 9 would have no content.
  HttpResponse gap = Fetch(client, peer.Url("/ranged"), shortFile, 10);
  EXPECT_EQ(gap.outcome, HttpOutcome::Error);
  EXPECT_NE(gap.error.find("shorter"), std::string::npos) << gap.error;
  EXPECT_EQ(files::ReadFile(shortFile), "abc");
  // A body file in a folder that does not exist ends as an Error that says why.
  HttpResponse unwritable = Fetch(client, peer.Url("/ranged"), files.path() / "no" / "such" / "file", 0);
  EXPECT_EQ(unwritable.outcome, HttpOutcome::Error);
  EXPECT_NE(unwritable.error.find("cannot open"), std::string::npos) << unwritable.error;
}

TEST_F(HttpToFileTest, RequestsOfOneLaneRunOneAfterAnotherAndAnAbortedOneIsSkipped) {
  testing::HttpPeer peer;
  std::atomic<int> inFlight{0}, most{0};
  peer.server().Get(R"(/slow/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    int now = ++inFlight;
    // Raises `most` to `now` without a lock. A failed exchange reloads `seen`, and the loop ends
    // once the stored value is at least `now`, so a higher count from another thread is kept.
    for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // the peer is slow, not the test
    // Lowered after the sleep, so overlapping requests would be counted together for the whole 40
    // milliseconds.
    --inFlight;
    res.set_content(req.matches[1].str(), "text/plain");
  });
  peer.Start();
  HttpClient client(engine(), {});
  std::vector<std::string> order;
  std::vector<HttpClient::RequestId> ids;
  for (int i = 0; i < 4; ++i)
    ids.push_back(client.StartToFile({.url = peer.Url("/slow/" + std::to_string(i)), .lane = "bundles"},
                                     {.path = files.path() / ("f" + std::to_string(i))}, [&, i](HttpResponse r) {
                                       EXPECT_EQ(r.status, 200);
                                       order.push_back(std::to_string(i));
                                     }));
  client.Abort(ids[2]);  // still waiting for its turn
  FramesUntil([&] { return order.size() == 3; });
  // Completion order equals start order, with the aborted request left out and the one behind it
  // still run.
  EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "3"}));
  EXPECT_EQ(most, 1);
  // The skipped request did not leave even an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(files.path() / "f2"));
  EXPECT_EQ(files::ReadFile(files.path() / "f3"), "3");
}

}  // namespace
}  // namespace kestrin::engine::net
