#pragma once
// Bytes to hexadecimal text. Stateless; safe on any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin::engine::lua {
class State;
}

namespace kestrin::runtime {

class ByteHelper {
 public:
  // Two upper-case hexadecimal digits.
  static std::string ToHex(uint8_t b);
  // Two upper-case digits per byte, no separator.
  static std::string ToHex(std::span<const uint8_t> bytes);
  // Each byte formatted with the numeric format `format` ("X2", "x2", "D3", …) as
  // Txt.Format would apply it, concatenated. A format Txt cannot apply raises its
  // FormatError.
  static std::string ToHex(std::span<const uint8_t> bytes, std::string_view format);
  // Upper-case hexadecimal of `count` bytes from `offset`; std::out_of_range when that
  // range is not inside `bytes`.
  static std::string ToHex(std::span<const uint8_t> bytes, int offset, int count);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
