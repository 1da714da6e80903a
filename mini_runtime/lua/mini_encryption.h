#pragma once
// Cyclic XOR: byte i is XORed with code[i mod code length], the key index starting at 0
// on every call, so one routine masks and unmasks. Unmasks compiled mini scripts.

#include <string>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniEncryption {
 public:
  // XOR in place over the first `length` bytes; every byte when `length` is negative or
  // past the end. A null `bytes`: nothing. A null `code` raises MiniKestrinException
  // "异或二进制流Code无效。", an empty one "异或二进制流Code长度无效。".
  static void GetSelfXorBytes(std::string* bytes, const std::string* code, int length = -1);
  // A masked copy of `bytes`, which stay as they are.
  static std::string GetXorBytes(const std::string& bytes, const std::string& code, int length = -1);
  // The quick forms mask the whole array.
  static void GetQuickSelfXorBytes(std::string* bytes, const std::string* code) { GetSelfXorBytes(bytes, code, -1); }
  static std::string GetQuickXorBytes(const std::string& bytes, const std::string& code) {
    return GetXorBytes(bytes, code, -1);
  }

  // Kestrin.MiniRuntime.MiniEncryption: GetXorBytes(bytes, code [, length]) and
  // GetQuickXorBytes(bytes, code) give the masked copy (Lua strings do not change in place).
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
