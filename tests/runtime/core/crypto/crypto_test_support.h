#pragma once
// Test keys and byte helpers shared by the cipher suites.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/components/aes_passward.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "tests/support/key_record.h"

namespace kestrin::testing {

inline std::vector<uint8_t> Hex(std::string_view hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Test keys only: AES-128 archive, AES-192 HTTP and AES-256 normal keys.
struct TestKeys {
  static constexpr const char* Archive = "archive-key-0016";
  static constexpr const char* Http = "http-key-24-bytes-long!!";
  static constexpr const char* Normal = "normal-key-that-is-32-bytes-long";
  static constexpr const char* NormalIv = "normal-iv-16byte";
  static constexpr const char* Lua = "LuaKey";
  static constexpr KeyTexts Texts() { return {Archive, Http, Normal, NormalIv, Lua}; }
};

// CipherHelper initialised with TestKeys for each test, and reset after it.
class CipherTest : public ::testing::Test {
 protected:
  void SetUp() override { InitCipherWith(TestKeys::Texts()); }
  void TearDown() override { runtime::CipherHelper::ResetForTests(); }
};

}  // namespace kestrin::testing
