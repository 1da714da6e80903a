#pragma once
// AES-CBC with PKCS#7 padding over texts (Base64 in and out) or bytes, under the caller's
// key and IV or under random ones carried in front of the output: [random key][random
// IV] ciphertext. Byte arrays are strings. The host's cipher does the work; its failures
// (a key of a length AES does not take, an input too short for what it must carry, bad
// Base64 or padding) pass as they are. No key, IV or plaintext is logged.

#include <optional>
#include <string>
#include <string_view>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniAESEncrypt {
 public:
  // Bytes of a random key or IV.
  static constexpr int RandomSecretLength = 16;
  using Secret = std::optional<std::string>;

  // Key and IV texts are taken as UTF-8.
  static std::string EncodeToBase64(std::string_view content, const Secret& specialKey, const Secret& specialIv);
  // "" for empty input.
  static std::string DecodeFromBase64(std::string_view content, const Secret& specialKey, const Secret& specialIv);
  // Key and IV texts are taken as ASCII (each other character counts as "?").
  static std::string EncodeToBytes(std::string_view content, const Secret& specialKey, const Secret& specialIv);
  // Empty for empty input.
  static std::string DecodeToBytes(std::string_view content, const Secret& specialKey, const Secret& specialIv);

  // 16 bytes from the cryptographic random source, each 0 to 254.
  static std::string GetRandomSecretBytes();
  // Those bytes as ASCII: each byte from 128 on becomes "?".
  static std::string GetRandomSecretString();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
