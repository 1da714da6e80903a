/*
 * Masks byte strings with a repeating key: one in-place routine does the work, a copying form
 * wraps it, and the Lua binding exposes the copying forms.
 */
#include "mini_runtime/lua/mini_encryption.h"

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"

namespace kestrin::mini {

void MiniEncryption::GetSelfXorBytes(std::string* bytes, const std::string* code, int length) {
  if (!bytes) return;
  if (!code) throw MiniKestrinException("异或二进制流Code无效。");
  // The modulo in the loop below would divide by zero for an empty code.
  if (code->empty()) throw MiniKestrinException("异或二进制流Code长度无效。");
  // The sign is tested before the cast, since a negative int cast to size_t becomes a huge count.
  // With 5 bytes, length 3 gives n = 3, while -1 or 9 gives 5.
  size_t n = length < 0 || bytes->size() < static_cast<size_t>(length) ? bytes->size() : static_cast<size_t>(length);
  for (size_t i = 0; i < n; ++i) (*bytes)[i] = static_cast<char>((*bytes)[i] ^ (*code)[i % code->size()]);
}

std::string MiniEncryption::GetXorBytes(const std::string& bytes, const std::string& code, int length) {
  std::string copy = bytes;
  GetSelfXorBytes(&copy, &code, length);
  return copy;
}

void MiniEncryption::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniEncryption>(lua, "Kestrin.MiniRuntime.MiniEncryption")
      .StaticMethod("GetXorBytes",
                    [](const std::string& bytes, const std::string& code, std::optional<int> length) {
                      return GetXorBytes(bytes, code, length.value_or(-1));
                    })
      .Params({"bytes", "code", "length:bytes"})
      .StaticMethod("GetQuickXorBytes",
                    [](const std::string& bytes, const std::string& code) { return GetQuickXorBytes(bytes, code); })
      .Params({"bytes", "code"});
}

}  // namespace kestrin::mini
