// The HTTP response decoder on outside bytes: whatever the headers and the body, the
// answer is decoded or marked failed with no data, and an inflated body stays bounded.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "runtime/core/crypto/base64.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/resources/network/http_data.h"
#include "runtime/resources/network/http_request.h"
#include "runtime/resources/network/network_helper.h"

using namespace kestrin::runtime;

namespace {

// An answered request: the headers and body the fuzzer chose.
class CannedRequest : public IHttpRequest {
 public:
  std::optional<std::string> gzip, aes, date;
  std::string body;

  void AddRequestHeader(const std::string&, const std::string&) override {}
  std::optional<std::string> GetResponseHeader(const std::string& key) override {
    if (key == NetworkHelper::HEADER_ENCODING_GZIP) return gzip;
    if (key == NetworkHelper::HEADER_ENCODING_AES) return aes;
    if (key == "Date") return date;
    return std::nullopt;
  }
  void SetRequestRawData(std::string) override {}
  std::optional<std::string> GetResponseData() override { return body; }
  void Send(HttpCallback) override {}
  void Send(HttpCallback, bool) override {}
  void SetMaxResponseSize(size_t) override {}
  void Dispose() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    kestrin::engine::EngineLog::SetConsoleEnabled(false);
    AesPassward keys;
    keys.ArchiveKey = "TEST-ONLY-archive-key-0123456789";
    keys.HttpKey = "TEST-ONLY-http-key-0123456789abc";
    keys.NormalKey = "TEST-ONLY-normal-key-0123456789a";
    keys.NormalIv = "TEST-ONLY-iv-012";
    keys.LuaKey = "TEST-ONLY-lua-key";
    CipherHelper::Init(keys);
    NetworkHelper::SetMaxInflatedSize(1 << 20);
    return true;
  }();
  (void)ready;
  if (size < 18) return 0;
  CannedRequest request;
  uint8_t flags = data[0];
  if (flags & 1) request.gzip = (flags & 8) ? "TRUE" : "true";
  if (flags & 2) request.aes = Base64::Encode(std::span<const uint8_t>(data + 1, 16));
  if (flags & 4) request.aes = std::string(reinterpret_cast<const char*>(data + 1), 16);  // not Base64
  if (flags & 16) request.date = std::string(reinterpret_cast<const char*>(data + 1), 17);
  request.body.assign(reinterpret_cast<const char*>(data + 17), size - 17);
  HttpData answer;
  answer.IsSuccess = true;
  NetworkHelper::GetResponseData(request, answer);
  if (answer.IsError && answer.Data()) std::abort();  // a failed decode hands out no data
  if (answer.Data() && answer.Data()->size() > (1u << 20) + request.body.size()) std::abort();
  return 0;
}
