// Throughput of the digests and ciphers on bulk data: MD5 of a 100 MB file (read from
// disk in pieces, as bundle verification does) and AES-CBC of 16 MB in memory.
//
// The data are written to KESTRIN_CRYPTO_BENCH_DIR when it is set (and kept there, so
// that other tools can be timed on the same files: "md5-100MB.bin", "aes-16MB.bin"),
// else to a temporary folder removed at the end.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/crypto/md5_helper.h"

namespace {

using kestrin::runtime::CipherHelper;
using kestrin::runtime::MD5Helper;

constexpr size_t kMd5FileSize = 100u << 20;
constexpr size_t kAesSize = 16u << 20;

std::vector<uint8_t> Pseudorandom(size_t size, uint64_t seed) {
  std::vector<uint8_t> bytes(size);
  std::mt19937_64 random(seed);
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint64_t word = random();
    for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
  }
  return bytes;
}

class DataFolder {
 public:
  DataFolder() {
    if (const char* kept = std::getenv("KESTRIN_CRYPTO_BENCH_DIR")) {
      path_ = kept;
    } else {
      path_ =
          std::filesystem::temp_directory_path() / ("kestrin-crypto-bench-" + std::to_string(std::random_device()()));
      temporary_ = true;
    }
    std::filesystem::create_directories(path_);
  }
  ~DataFolder() {
    std::error_code ignored;
    if (temporary_) std::filesystem::remove_all(path_, ignored);
  }
  // The file, written with pseudorandom bytes unless it already has that size.
  std::filesystem::path File(const std::string& name, size_t size, uint64_t seed) const {
    std::filesystem::path file = path_ / name;
    std::error_code error;
    if (std::filesystem::file_size(file, error) != size || error) {
      std::vector<uint8_t> bytes = Pseudorandom(size, seed);
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
    }
    return file;
  }

 private:
  std::filesystem::path path_;
  bool temporary_ = false;
};

const DataFolder& Data() {
  static const DataFolder folder;
  return folder;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void BM_FileMD5_100MB(benchmark::State& state) {
  std::filesystem::path file = Data().File("md5-100MB.bin", kMd5FileSize, 1);
  for (auto _ : state) {
    std::string digest = MD5Helper::FileMD5(file);
    if (digest.size() != 32) state.SkipWithError("no digest");
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMd5FileSize));
}
BENCHMARK(BM_FileMD5_100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: the key size in bytes (16: AES-128, 32: AES-256).
void BM_AesCbcEncrypt_16MB(benchmark::State& state) {
  std::vector<uint8_t> data = ReadAll(Data().File("aes-16MB.bin", kAesSize, 2));
  std::vector<uint8_t> key(static_cast<size_t>(state.range(0)), 0x2B), iv(16, 0x01);
  for (auto _ : state) {
    std::vector<uint8_t> sealed = CipherHelper::Encrypt(data, key, iv, false);
    benchmark::DoNotOptimize(sealed.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAesSize));
}
BENCHMARK(BM_AesCbcEncrypt_16MB)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AesCbcDecrypt_16MB(benchmark::State& state) {
  std::vector<uint8_t> key(static_cast<size_t>(state.range(0)), 0x2B), iv(16, 0x01);
  std::vector<uint8_t> sealed =
      CipherHelper::Encrypt(ReadAll(Data().File("aes-16MB.bin", kAesSize, 2)), key, iv, false);
  for (auto _ : state) {
    std::vector<uint8_t> plain = CipherHelper::Decrypt(sealed, key, iv, false);
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAesSize));
}
BENCHMARK(BM_AesCbcDecrypt_16MB)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
