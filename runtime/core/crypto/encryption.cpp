#include "runtime/core/crypto/encryption.h"

#include <optional>
#include <string>

#include "engine/lua/lua.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {

void Encryption::GetSelfXorBytes(std::span<uint8_t> bytes, std::span<const uint8_t> code, int length) {
  if (code.empty()) throw KestrinException("异或二进制流Code长度无效。");
  size_t count = length < 0 || bytes.size() < static_cast<size_t>(length) ? bytes.size() : static_cast<size_t>(length);
  for (size_t i = 0, k = 0; i < count; ++i) {
    bytes[i] ^= code[k];
    if (++k == code.size()) k = 0;
  }
}

void Encryption::GetQuickSelfXorBytes(std::span<uint8_t> bytes, std::span<const uint8_t> code) {
  GetSelfXorBytes(bytes, code, QuickXorLength);
}

std::vector<uint8_t> Encryption::GetXorBytes(std::span<const uint8_t> bytes, std::span<const uint8_t> code,
                                             int length) {
  std::vector<uint8_t> copy(bytes.begin(), bytes.end());
  GetSelfXorBytes(copy, code, length);
  return copy;
}

std::vector<uint8_t> Encryption::GetQuickXorBytes(std::span<const uint8_t> bytes, std::span<const uint8_t> code) {
  return GetXorBytes(bytes, code, QuickXorLength);
}

namespace {

using OptionalBytes = std::optional<std::string>;

// Null bytes are checked before the code, as the C++ forms cannot see either.
std::span<const uint8_t> CheckedCode(const OptionalBytes& code) {
  if (!code) throw KestrinException("异或二进制流Code无效。");
  return AsBytes(*code);
}

OptionalBytes SelfXor(OptionalBytes bytes, const OptionalBytes& code, int length) {
  if (!bytes) return std::nullopt;
  Encryption::GetSelfXorBytes(AsWritableBytes(*bytes), CheckedCode(code), length);
  return bytes;
}

}  // namespace

void Encryption::BindLua(engine::lua::State& lua) {
  engine::lua::Class<Encryption>(lua, "Kestrin.Runtime.Encryption")
      .Constant("QuickXorLength", QuickXorLength)
      .StaticMethod("GetSelfXorBytes",
                    [](OptionalBytes bytes, OptionalBytes code, std::optional<int> length) {
                      return SelfXor(std::move(bytes), code, length.value_or(-1));
                    })
      .Params({"bytes", "code", "length:bytes"})
      .StaticMethod(
          "GetQuickSelfXorBytes",
          [](OptionalBytes bytes, OptionalBytes code) { return SelfXor(std::move(bytes), code, QuickXorLength); })
      .Params({"bytes", "code"})
      // A Lua string is never changed in place, so the copying forms are the same calls.
      .StaticMethod("GetXorBytes",
                    [](OptionalBytes bytes, OptionalBytes code, std::optional<int> length) {
                      return SelfXor(std::move(bytes), code, length.value_or(-1));
                    })
      .Params({"bytes", "code", "length:bytes"})
      .StaticMethod(
          "GetQuickXorBytes",
          [](OptionalBytes bytes, OptionalBytes code) { return SelfXor(std::move(bytes), code, QuickXorLength); })
      .Params({"bytes", "code"});
}

}  // namespace kestrin::runtime
