/*
 * Describes the key record to the engine's type system, pairing each string member with a field
 * name; the description is built on the first StaticType call and reused after that.
 */
#include "runtime/core/root/aes_passward.h"

namespace kestrin::runtime {

const engine::TypeInfo& AesPassward::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<AesPassward>("Kestrin.Runtime.AesPassward", [](engine::TypeBuilder<AesPassward>& t) {
        t.Field("ArchiveKey", &AesPassward::ArchiveKey)
            .Field("HttpKey", &AesPassward::HttpKey)
            .Field("NormalKey", &AesPassward::NormalKey)
            .Field("NormalIv", &AesPassward::NormalIv)
            .Field("LuaKey", &AesPassward::LuaKey);
      });
  return type;
}

}  // namespace kestrin::runtime
