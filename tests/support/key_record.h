#pragma once
// The key records of the suites, built in one place: as the keys of CipherHelper and as
// the built-in resource "Aes" of a test game.

#include <nlohmann/json.hpp>
#include <string>

#include "runtime/core/components/aes_passward.h"
#include "runtime/core/crypto/cipher_helper.h"

namespace kestrin::testing {

struct KeyTexts {
  const char* archive;
  const char* http;
  const char* normal;
  const char* normalIv;
  const char* lua;
};

// The record a test game ships, as samples/ do: AES-256 keys and a 16-byte IV.
inline constexpr KeyTexts kGameKeys{"TEST-ONLY-archive-key-0123456789", "TEST-ONLY-http-key-0123456789abc",
                                    "TEST-ONLY-normal-key-0123456789a", "TEST-ONLY-iv-012", "TEST-ONLY-lua-key"};

// Initialises CipherHelper with the keys; the caller resets it (CipherHelper::ResetForTests).
inline void InitCipherWith(const KeyTexts& texts = kGameKeys) {
  runtime::AesPassward keys;
  keys.ArchiveKey = texts.archive;
  keys.HttpKey = texts.http;
  keys.NormalKey = texts.normal;
  keys.NormalIv = texts.normalIv;
  keys.LuaKey = texts.lua;
  runtime::CipherHelper::Init(keys);
}

// The data asset of resources/Aes.json.
inline nlohmann::json KeyRecordDocument(const KeyTexts& texts = kGameKeys) {
  return {{"type", "Kestrin.Runtime.AesPassward"},
          {"fields",
           {{"ArchiveKey", texts.archive},
            {"HttpKey", texts.http},
            {"NormalKey", texts.normal},
            {"NormalIv", texts.normalIv},
            {"LuaKey", texts.lua}}}};
}

}  // namespace kestrin::testing
