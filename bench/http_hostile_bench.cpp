// The HTTP layer under a server's weight, over both request kinds (argument: 1 the
// client library, 3 the platform stack).
//
// BM_EightBodiesAtTheBound: eight enciphered bodies of the body bound each (64 MiB here,
// with the held-body budget at eight of them) arrive at once while the engine runs paced
// at 60 frames a second: the longest frame, goal at most 16.7 ms. Decoding runs on the
// pool, so the frame only moves finished answers.
//
// BM_HostileAnswer: one hostile answer per run (endless headers, endless trailers, an
// error page of 200 MiB): what the process holds at its peak. Peak RSS is the whole
// process's, so compare runs one at a time: scripts/http_memory.sh runs each benchmark
// in a process of its own under /usr/bin/time.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "runtime/core/components/aes_passward.h"
#include "runtime/core/crypto/base64.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/resources/network/client_http_request.h"
#include "runtime/resources/network/network_helper.h"
#include "runtime/resources/network/system_http_request.h"
#include "tests/support/http_peer.h"

namespace {

using namespace kestrin;
using runtime::NetworkHelper;

constexpr size_t kBodyBytes = size_t{64} << 20;
constexpr int kBodies = 8;
constexpr double kFrameSeconds = 1.0 / 60;

void InitKeys() {
  static bool done = [] {
    runtime::AesPassward keys;
    keys.ArchiveKey = "TEST-ONLY-archive-key-0123456789";
    keys.HttpKey = "TEST-ONLY-http-key-0123456789abc";
    keys.NormalKey = "TEST-ONLY-normal-key-0123456789a";
    keys.NormalIv = "TEST-ONLY-iv-012";
    keys.LuaKey = "TEST-ONLY-lua-key";
    runtime::CipherHelper::Init(keys);
    return true;
  }();
  (void)done;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

std::shared_ptr<runtime::IHttpRequest> Make(const std::string& url, int plugin) {
  if (plugin == 3) return std::make_shared<runtime::SystemHttpRequest>(url, "GET", 120);
  return std::make_shared<runtime::ClientHttpRequest>(url, "GET", 120);
}

struct Paced {
  double longestMs = 0;
  int frames = 0;
};

// Steps frames at 60 a second until `done`, timing each.
template <class Done>
Paced RunPaced(engine::Engine& engine, Done done) {
  Paced paced;
  auto next = std::chrono::steady_clock::now();
  while (!done()) {
    auto start = std::chrono::steady_clock::now();
    engine.Step(kFrameSeconds);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    paced.longestMs = std::max(paced.longestMs, ms);
    ++paced.frames;
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  return paced;
}

void BM_EightBodiesAtTheBound(benchmark::State& state) {
  InitKeys();
  const int plugin = static_cast<int>(state.range(0));
  NetworkHelper::SetMaxBodySize(kBodyBytes);
  NetworkHelper::SetMaxHeldBodySize(kBodyBytes * kBodies);
  engine::Engine engine;
  const std::string iv = "TEST-ONLY-bench-";
  auto sealed = std::make_shared<const std::string>(NetworkHelper::Encrypt(std::string(kBodyBytes - 16, 'b'), iv));
  testing::HttpPeer peer;
  // A connection accepted before its request arrives stays open for it.
  peer.SetKeepAlive(5, 100);
  // Served from one buffer: the peer's copies would be counted as the client's memory.
  peer.server().Get("/body", [sealed, iv](const httplib::Request&, httplib::Response& res) {
    res.set_header(NetworkHelper::HEADER_ENCODING_AES, runtime::Base64::Encode(runtime::AsBytes(iv)));
    res.set_content_provider(sealed->size(), "application/octet-stream",
                             [sealed](size_t offset, size_t length, httplib::DataSink& sink) {
                               return sink.write(sealed->data() + offset, std::min(length, sealed->size() - offset));
                             });
  });
  peer.Start();
  int failures = 0;
  Paced paced;
  for (auto _ : state) {
    // The game keeps its answers; what it does with them is no work of the layer's.
    std::vector<std::shared_ptr<runtime::HttpData>> answers;
    for (int i = 0; i < kBodies; ++i)
      Make(peer.Url("/body"), plugin)->Send([&](std::shared_ptr<runtime::HttpData> data) {
        if (!data->IsSuccess || !data->Data() || data->Data()->size() != kBodyBytes - 16) ++failures;
        answers.push_back(std::move(data));
      });
    Paced run = RunPaced(engine, [&] { return answers.size() == static_cast<size_t>(kBodies); });
    paced.longestMs = std::max(paced.longestMs, run.longestMs);
    paced.frames += run.frames;
  }
  if (failures > 0) state.SkipWithError("some bodies failed");
  state.counters["longest_frame_ms"] = paced.longestMs;
  state.counters["frames"] = paced.frames;
  state.counters["peak_rss_mib"] = PeakRssMiB();
  NetworkHelper::SetMaxBodySize(engine::net::HttpRequest().maxBodyBytes);
  NetworkHelper::SetMaxHeldBodySize(NetworkHelper::kDefaultMaxHeldBodySize);
}

BENCHMARK(BM_EightBodiesAtTheBound)
    ->ArgName("plugin")
    ->Arg(1)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Hostile answers, by number: 0 endless headers, 1 endless trailers, 2 an error page of
// 200 MiB.
void BM_HostileAnswer(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const int plugin = static_cast<int>(state.range(1));
  engine::Engine engine;
  testing::HttpPeer peer;
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const size_t errorPage = size_t{200} << 20;
  switch (which) {
    case 0:
      peer.ServeRaw("/hostile",
                    {.head = "HTTP/1.1 200 OK\r\n", .repeat = "X-Filler: " + std::string(1000, 'f') + "\r\n"});
      break;
    case 1:
      peer.ServeRaw("/hostile",
                    {.head = chunked + "2\r\nok\r\n0\r\n", .repeat = "X-T: " + std::string(1000, 't') + "\r\n"});
      break;
    default:
      peer.ServeRaw(
          "/hostile",
          {.head = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: " + std::to_string(errorPage) + "\r\n\r\n",
           .repeat = std::string(size_t{1} << 20, 'x')});
      break;
  }
  peer.Start();
  double before = PeakRssMiB();
  Paced paced;
  for (auto _ : state) {
    bool done = false;
    Make(peer.Url("/hostile"), plugin)->Send([&](std::shared_ptr<runtime::HttpData>) { done = true; });
    paced = RunPaced(engine, [&] { return done; });
  }
  state.counters["longest_frame_ms"] = paced.longestMs;
  state.counters["peak_rss_mib"] = PeakRssMiB();
  state.counters["peak_rss_growth_mib"] = PeakRssMiB() - before;
}

BENCHMARK(BM_HostileAnswer)
    ->ArgNames({"case", "plugin"})
    ->ArgsProduct({{0, 1, 2}, {1, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
