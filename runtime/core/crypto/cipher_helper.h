#pragma once
// The framework's ciphers: the archive, HTTP, general and Lua ciphers derived from the
// key record.

#include "runtime/core/root/aes_passward.h"

namespace kestrin::runtime {

class CipherHelper {
 public:
  // Derives every cipher from the record.
  static void Init(const AesPassward& keys);
  static bool IsInitialised();
};

}  // namespace kestrin::runtime
