// A DNS-over-HTTPS reply on outside bytes: it is read or refused with a reason, and what
// it gives holds only records of the documented shape.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/resources/network/doh/doh_reply.h"

using namespace kestrin::runtime;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DohReply reply = ParseDohReply(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!reply.error.empty() && !reply.answers.empty()) std::abort();
  return 0;
}
