// The HTTP body codec (gzip, then AES-CBC under the HTTP key with a fresh IV) against
// the same work done with zlib and OpenSSL called directly. Goal: at most 1.2x.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <string>

#include "runtime/core/components/aes_passward.h"
#include "runtime/core/crypto/base64.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/resources/network/http_data.h"
#include "runtime/resources/network/http_request.h"
#include "runtime/resources/network/network_helper.h"

namespace {

using kestrin::runtime::NetworkHelper;

// Shared by both sides: InitKeys() gives it to the codec and AesDirect() to OpenSSL, which reads
// 32 bytes for AES-256 without checking the length, so it must stay 32 characters.
constexpr const char* kHttpKey = "TEST-ONLY-http-key-0123456789abc";

void InitKeys() {
  // The static's initializer runs once per process, however often the codec benchmarks are called.
  static bool done = [] {
    kestrin::runtime::AesPassward keys;
    keys.ArchiveKey = "TEST-ONLY-archive-key-0123456789";
    keys.HttpKey = kHttpKey;
    keys.NormalKey = "TEST-ONLY-normal-key-0123456789a";
    keys.NormalIv = "TEST-ONLY-iv-012";
    keys.LuaKey = "TEST-ONLY-lua-key";
    kestrin::runtime::CipherHelper::Init(keys);
    return true;
  }();
  (void)done;
}

// A game-like JSON body: compressible, not trivially so.
std::string Body(size_t size) {
  std::string body;
  // Record 13 gets id 13 * 7919 % 100003 = 2944 and count 0. A record takes at least 34 bytes, so
  // 1 MiB needs fewer than 31,000 of them and i * 7919 stays well within int.
  for (int i = 0; body.size() < size; ++i)
    body += "{\"id\":" + std::to_string(i * 7919 % 100003) + ",\"name\":\"item" + std::to_string(i % 977) +
            "\",\"count\":" + std::to_string(i % 13) + "},";
  // The loop overshoots by up to one record; the cut gives the exact size but can end mid-record,
  // so the text need not parse.
  body.resize(size);
  return body;
}

// Holds what the codec hands it and answers with what a server would send.
class Sink : public kestrin::runtime::IHttpRequest {
 public:
  void AddRequestHeader(const std::string& key, const std::string& value) override {
    // Only the IV is kept, because decoding the stored body needs the same one.
    if (key == NetworkHelper::HEADER_ENCODING_AES) iv = value;
  }
  std::optional<std::string> GetResponseHeader(const std::string& key) override {
    if (key == NetworkHelper::HEADER_ENCODING_AES) return iv;
    if (key == NetworkHelper::HEADER_ENCODING_GZIP) return std::string("true");
    return std::string();
  }
  void SetRequestRawData(std::string bytes) override { body = std::move(bytes); }
  // Hands out a copy, so one Sink can be decoded over and over.
  std::optional<std::string> GetResponseData() override { return body; }
  void Send(kestrin::runtime::HttpCallback) override {}
  void Send(kestrin::runtime::HttpCallback, bool) override {}
  void SetMaxResponseSize(size_t) override {}
  void Dispose() override {}
  std::string iv, body;
};

std::string GzipDirect(const std::string& data) {
  z_stream stream{};
  // Window bits 31 are 15 + 16: the largest window, 32 KB, with a gzip wrapper instead of the zlib
  // one.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  // deflateBound() covers the worst case for these settings, which lets a single Z_FINISH call
  // complete the stream.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The output buffer never grows, so expected must be at least the full plain length.
std::string GunzipDirect(const std::string& data, size_t expected) {
  z_stream stream{};
  inflateInit2(&stream, 31);
  std::string out(expected, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

std::string AesDirect(const std::string& input, const unsigned char* iv, bool encrypt) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(kHttpKey), iv,
                    encrypt ? 1 : 0);
  // Padding adds 1 to 16 bytes when encrypting: 1000 bytes give 992 from the update and 16 from
  // the final call, 1008 in all. Decrypting holds back the last block until the final call strips
  // its padding.
  std::string out(input.size() + 16, '\0');
  int n = 0, last = 0;
  EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                   reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size()));
  EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &last);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<size_t>(n + last));
  return out;
}

void BM_CodecEncode(benchmark::State& state) {
  InitKeys();
  std::string body = Body(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    Sink sink;
    NetworkHelper::SetRequestData(sink, body, true, true);
    benchmark::DoNotOptimize(sink.body);
  }
  // Counts plain bytes, not compressed ones, in all four benchmarks, so their rates compare
  // directly.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_DirectEncode(benchmark::State& state) {
  std::string body = Body(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    unsigned char iv[16];
    // Drawn inside the loop, so that the direct side also pays for a fresh IV per body.
    RAND_bytes(iv, sizeof iv);
    std::string sealed = AesDirect(GzipDirect(body), iv, true);
    benchmark::DoNotOptimize(sealed);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_CodecDecode(benchmark::State& state) {
  InitKeys();
  std::string body = Body(static_cast<size_t>(state.range(0)));
  Sink sink;
  // Encoded once before timing; the sink then replays the same body and IV to each decode.
  NetworkHelper::SetRequestData(sink, body, true, true);
  for (auto _ : state) {
    kestrin::runtime::HttpData data;
    NetworkHelper::GetResponseData(sink, data);
    benchmark::DoNotOptimize(data.Data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_DirectDecode(benchmark::State& state) {
  std::string body = Body(static_cast<size_t>(state.range(0)));
  unsigned char iv[16];
  RAND_bytes(iv, sizeof iv);
  std::string sealed = AesDirect(GzipDirect(body), iv, true);
  for (auto _ : state) {
    // Undoes the sealing in reverse order: decrypt first, then decompress to the known size.
    std::string plain = GunzipDirect(AesDirect(sealed, iv, false), body.size());
    benchmark::DoNotOptimize(plain);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// At 1 KiB the fixed cost per call weighs most, at 1 MiB the bulk work; compare codec and direct
// at the same size.
BENCHMARK(BM_CodecEncode)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(BM_DirectEncode)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(BM_CodecDecode)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(BM_DirectDecode)->Arg(1 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
