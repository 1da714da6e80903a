// 1,000 small requests one after another over one kept-alive connection, through
// ClientHttpRequest (the client library, completions on the main thread): requests per
// second. The loopback peer answers by default; KESTRIN_BENCH_URL names another server
// instead, so that the whole process can be timed against curl fetching the same URL
// 1,000 times with keep-alive. Goal: at least 0.8x curl's rate.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "runtime/resources/network/client_http_request.h"
#include "tests/support/http_peer.h"

namespace {

constexpr int kRequests = 1000;

void BM_KeepAliveRequests(benchmark::State& state) {
  kestrin::engine::Engine engine;
  std::unique_ptr<kestrin::testing::HttpPeer> peer;
  std::string url;
  if (const char* outside = std::getenv("KESTRIN_BENCH_URL")) {
    url = outside;
  } else {
    peer = std::make_unique<kestrin::testing::HttpPeer>();
    peer->SetKeepAlive(5, 100000);
    peer->Serve("/small", {.body = "ok"});
    peer->Start();
    url = peer->Url("/small");
  }
  int failures = 0;
  for (auto _ : state) {
    int done = 0;
    std::function<void()> next = [&] {
      auto request = std::make_shared<kestrin::runtime::ClientHttpRequest>(url, "GET");
      request->Send([&](std::shared_ptr<kestrin::runtime::HttpData> data) {
        if (!data->IsSuccess) ++failures;
        if (++done < kRequests) next();
      });
    };
    next();
    // Frames as fast as possible; yielding leaves the client worker its share of a busy machine.
    while (done < kRequests) {
      engine.Step(0);
      std::this_thread::yield();
    }
  }
  if (failures > 0) state.SkipWithError("some requests failed");
  state.counters["requests_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRequests, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_KeepAliveRequests)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
