/*
 * Describes the key record to the engine's type system and to Lua from one shared field list, so
 * both offer the same fields under the same names.
 */
#include "runtime/core/components/aes_passward.h"

#include <memory>

#include "engine/lua/lua.h"

namespace kestrin::runtime {

namespace {
// Generic because two different builders call it; a field added here reaches both of them.
constexpr auto kFields = [](auto& fields) {
  fields.Field("ArchiveKey", &AesPassward::ArchiveKey)
      .Field("HttpKey", &AesPassward::HttpKey)
      .Field("NormalKey", &AesPassward::NormalKey)
      .Field("NormalIv", &AesPassward::NormalIv)
      .Field("LuaKey", &AesPassward::LuaKey);
};
}  // namespace

const engine::TypeInfo& AesPassward::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<AesPassward>("Kestrin.Runtime.AesPassward", kFields);
  return type;
}

void AesPassward::BindLua(engine::lua::State& lua) {
  engine::lua::Class<AesPassward>(lua, "Kestrin.Runtime.AesPassward")
      .Base<engine::Object>()
      .StaticMethod("New", [] { return std::make_shared<AesPassward>(); })
      .Fields(kFields);
}

}  // namespace kestrin::runtime
