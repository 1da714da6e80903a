// The server-configuration reply on outside bytes: the Base64-and-AES envelope and the
// configuration document it carries either decode or fail with a clear error.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "runtime/resources/network/network_helper.h"
#include "runtime/resources/server_config/server_config.h"

using namespace kestrin::runtime;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    kestrin::engine::EngineLog::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The envelope: any text; failures answer empty text.
  std::string plain = NetworkHelper::DecodeAesJson(bytes, "TEST-ONLY-config-aes-key-0123456", "TEST-ONLY-cfg-iv",
                                                   false, false);
  // The document, both as the fuzzer wrote it and as the envelope gave it.
  for (std::string_view text : {bytes, std::string_view(plain)}) {
    try {
      (void)ServerConfig::Parse(text);
    } catch (const std::exception&) {  // the manager logs these and keeps its Config
    }
  }
  return 0;
}
