#pragma once
// Byte views of texts. Byte arrays reach Lua as strings, and some callers hold file or
// script bytes in a std::string; these let them use the byte operations without a copy.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin::runtime {

inline std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::span<uint8_t> AsWritableBytes(std::string& text) {
  return {reinterpret_cast<uint8_t*>(text.data()), text.size()};
}

inline std::string ToByteString(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace kestrin::runtime
