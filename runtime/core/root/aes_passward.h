#pragma once
// The key record of the build: one data asset named "Aes" among the built-in resources.
// Its values are secret configuration handed whole to CipherHelper::Init.

#include <string>

#include "engine/assets/data_asset.h"

namespace kestrin::runtime {

class AesPassward : public engine::DataAsset {
  KESTRIN_OBJECT(AesPassward, engine::DataAsset)

 public:
  std::string ArchiveKey;
  std::string HttpKey;
  std::string NormalKey;
  std::string NormalIv;
  std::string LuaKey;
};

}  // namespace kestrin::runtime
