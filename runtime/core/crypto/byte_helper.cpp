/*
 * Turns bytes into hexadecimal text, with a direct path for the plain X formats and a slower one
 * that hands other formats to Txt byte by byte. The direct paths meet in AppendHex, which alone
 * decides padding and the dropping of a leading zero. BindLua offers the same overloads to
 * scripts, where byte arrays are strings.
 */
#include "runtime/core/crypto/byte_helper.h"

#include <optional>
#include <stdexcept>

#include "engine/lua/lua.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/log/txt.h"

namespace kestrin::runtime {
namespace {

constexpr char kUpper[] = "0123456789ABCDEF";
constexpr char kLower[] = "0123456789abcdef";

void AppendHex(std::string& out, std::span<const uint8_t> bytes, const char* digits, size_t width) {
  for (uint8_t b : bytes) {
    // A byte has at most two digits; a wider format pads with zeros.
    if (width > 2) out.append(width - 2, '0');
    // The width is a minimum, so a high digit other than zero is written at any width: at width 1,
    // 0x0A gives "A" and 0x1F gives "1F"; at width 4, 0x0A gives "000A".
    if (width >= 2 || b >= 16) out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
}

// The hexadecimal formats "X", "x" and those with a precision ("X2", "x08"): applied
// here once rather than parsed again for every byte.
struct HexFormat {
  const char* digits;
  size_t width;
};
std::optional<HexFormat> ParseHexFormat(std::string_view format) {
  // The limit of three characters keeps the width at 99 or below; longer formats are left to Txt.
  // "X" alone yields width 0, which prints like width 1.
  if (format.empty() || format.size() > 3 || (format[0] != 'X' && format[0] != 'x')) return std::nullopt;
  size_t width = 0;
  for (char c : format.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    width = width * 10 + static_cast<size_t>(c - '0');
  }
  return HexFormat{format[0] == 'X' ? kUpper : kLower, width};
}

}  // namespace

std::string ByteHelper::ToHex(uint8_t b) { return ToHex(std::span<const uint8_t>(&b, 1)); }

std::string ByteHelper::ToHex(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  AppendHex(out, bytes, kUpper, 2);
  return out;
}

std::string ByteHelper::ToHex(std::span<const uint8_t> bytes, std::string_view format) {
  std::string out;
  if (std::optional<HexFormat> hex = ParseHexFormat(format)) {
    out.reserve(bytes.size() * std::max<size_t>(hex->width, 2));
    AppendHex(out, bytes, hex->digits, hex->width);
    return out;
  }
  // Builds the placeholder once for the whole array: "D3" becomes "{0:D3}".
  const std::string composite = format.empty() ? "{0}" : "{0:" + std::string(format) + "}";
  for (uint8_t b : bytes) out += Txt::FormatWith(composite, b);
  return out;
}

std::string ByteHelper::ToHex(std::span<const uint8_t> bytes, int offset, int count) {
  // The signs are tested before the casts, and the sum is taken in size_t so that two large ints
  // cannot overflow. With 10 bytes, offset 4 passes with count 6 and throws with count 7.
  if (offset < 0 || count < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > bytes.size())
    throw std::out_of_range("offset and count leave the array");
  return ToHex(bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(count)));
}

void ByteHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<ByteHelper>(lua, "Kestrin.Runtime.ByteHelper")
      .StaticMethod("ToHex", [](uint8_t b) { return ToHex(b); })
      .Params({"b"})
      .StaticMethod("ToHex", [](const std::string& bytes) { return ToHex(AsBytes(bytes)); })
      .Params({"bytes"})
      .StaticMethod("ToHex",
                    [](const std::string& bytes, const std::string& format) { return ToHex(AsBytes(bytes), format); })
      .Params({"bytes", "format"})
      .StaticMethod(
          "ToHex", [](const std::string& bytes, int offset, int count) { return ToHex(AsBytes(bytes), offset, count); })
      .Params({"bytes", "offset:bytes", "count:bytes"});
}

}  // namespace kestrin::runtime
