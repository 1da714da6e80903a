#pragma once
// Repeating-key XOR over byte arrays, whole or only their first QuickXorLength bytes.
// Stateless; safe on any thread.

#include <cstdint>
#include <span>
#include <vector>

namespace kestrin::engine::lua {
class State;
}

namespace kestrin::runtime {

class Encryption {
 public:
  // How many leading bytes the quick variants mask.
  static constexpr int QuickXorLength = 220;

  // XORs the first `length` bytes of `bytes` in place with `code`, the key repeating
  // from its start; a `length` below 0 or past the end means the whole array. An empty
  // `code` raises KestrinException "异或二进制流Code长度无效。". Applying it twice with
  // the same key restores the bytes.
  static void GetSelfXorBytes(std::span<uint8_t> bytes, std::span<const uint8_t> code, int length = -1);
  static void GetQuickSelfXorBytes(std::span<uint8_t> bytes, std::span<const uint8_t> code);

  // The same on a copy; `bytes` is left as it was.
  static std::vector<uint8_t> GetXorBytes(std::span<const uint8_t> bytes, std::span<const uint8_t> code,
                                          int length = -1);
  static std::vector<uint8_t> GetQuickXorBytes(std::span<const uint8_t> bytes, std::span<const uint8_t> code);

  // Lua: nil bytes do nothing (the copying forms give nil); nil code raises
  // "异或二进制流Code无效。"; the in-place forms also return the masked bytes.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
