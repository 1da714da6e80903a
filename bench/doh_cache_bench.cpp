// The cost of a resolver cache hit, the path every request to a resolved host takes:
// the addresses for the client library's connector (GetIPAddresses), the first address
// for the platform stack (GetHostAddress) and a QueryAsync answered from the cache. The
// host is resolved once, before timing, against a DNS-over-HTTPS service on the
// loopback test peer.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/engine.h"
#include "runtime/resources/network/doh/doh_manager.h"
#include "tests/support/doh_peer.h"

namespace {

using kestrin::runtime::DoHManager;

constexpr const char* kHost = "api.kestrin.test";
constexpr const char* kUrl = "https://api.kestrin.test/login";

// A resolver that holds kHost, and what serves it.
struct ResolvedHost {
  kestrin::testing::TestCertificates certificates;
  kestrin::testing::HttpPeer peer{certificates};
  kestrin::testing::DohPeer service{peer, "/dns-query"};
  std::unique_ptr<DoHManager> manager;
  bool resolved = false;

  ResolvedHost() {
    service.AnswerAddresses(kHost, {"10.0.0.7", "10.0.0.8", "2001:db8::7"});
    peer.Start();
    manager = std::make_unique<DoHManager>(
        kestrin::runtime::DoHSettings{{peer.Url("/dns-query")}, certificates.caFile().string()});
    manager->ResoluteAll({kHost});
    for (int i = 0; i < 10000 && !resolved; ++i) {
      auto addresses = manager->GetIPAddresses(kHost);
      resolved = addresses && !addresses->empty();
      if (!resolved) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

ResolvedHost& Host() {
  static ResolvedHost host;
  return host;
}

void BM_GetIPAddresses(benchmark::State& state) {
  ResolvedHost& host = Host();
  if (!host.resolved) return state.SkipWithError("the host did not resolve");
  for (auto _ : state) benchmark::DoNotOptimize(host.manager->GetIPAddresses(kHost));
}

void BM_GetHostAddress(benchmark::State& state) {
  ResolvedHost& host = Host();
  if (!host.resolved) return state.SkipWithError("the host did not resolve");
  std::string name, ip;
  for (auto _ : state) benchmark::DoNotOptimize(host.manager->GetHostAddress(kUrl, name, ip));
}

// With an engine, so that the cached answer's completion is queued for the main thread
// as it is in a game; the queue is drained outside the timing.
void BM_QueryAsyncCached(benchmark::State& state) {
  ResolvedHost& host = Host();
  if (!host.resolved) return state.SkipWithError("the host did not resolve");
  kestrin::engine::Engine engine;
  int64_t count = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(host.manager->QueryAsync(kUrl, 10000));
    if (++count % 1000 == 0) {
      state.PauseTiming();
      engine.Step(0);
      state.ResumeTiming();
    }
  }
}

BENCHMARK(BM_GetIPAddresses);
BENCHMARK(BM_GetHostAddress);
BENCHMARK(BM_QueryAsyncCached);

}  // namespace

BENCHMARK_MAIN();
