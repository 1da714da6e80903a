#include "runtime/core/crypto/cipher_helper.h"

#include <atomic>

namespace kestrin::runtime {
namespace {
std::atomic<bool> g_initialised{false};
}

void CipherHelper::Init(const AesPassward&) { g_initialised = true; }

bool CipherHelper::IsInitialised() { return g_initialised; }

}  // namespace kestrin::runtime
