#pragma once
// The key record of the build: one data asset named "Aes" among the built-in resources.
// Its values are secret configuration handed whole to CipherHelper::Init.

#include <string>

#include "engine/assets/data_asset.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class AesPassward : public engine::DataAsset {
  KESTRIN_OBJECT(AesPassward, engine::DataAsset)

 public:
  std::string ArchiveKey;
  std::string HttpKey;
  std::string NormalKey;
  std::string NormalIv;
  std::string LuaKey;

  // Kestrin.Runtime.AesPassward: the five fields, read and written, and New() for a record
  // that a script fills itself (for CipherHelper.Init).
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
