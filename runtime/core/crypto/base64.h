#pragma once
// Base64 as the framework's stored and transported texts use it: the standard alphabet,
// "=" padding, no line breaks. Safe on any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::runtime {

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // Throws CryptoError unless `text` is whole groups of four alphabet characters with at
  // most two "=" at its very end. Whitespace is not accepted.
  static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace kestrin::runtime
