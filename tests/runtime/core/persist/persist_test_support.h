#pragma once
// A fresh engine with its own data folder, the cipher test keys and the framework log at
// Info level, for the stored-settings suites.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/files.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/log/log.h"
#include "runtime/core/root/aes_passward.h"
#include "tests/runtime/core/crypto/crypto_test_support.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::testing {

class PersistTest : public EngineTest {
 protected:
  PersistTest() {
    runtime::AesPassward keys;
    keys.ArchiveKey = TestKeys::Archive;
    keys.HttpKey = TestKeys::Http;
    keys.NormalKey = TestKeys::Normal;
    keys.NormalIv = TestKeys::NormalIv;
    keys.LuaKey = TestKeys::Lua;
    runtime::CipherHelper::Init(keys);
    runtime::Log::SetLogLevel(runtime::Log::LogLevel::Info);
  }
  ~PersistTest() override {
    engine::files::SetWriteFaultForTests(nullptr);
    runtime::CipherHelper::ResetForTests();
  }

  std::filesystem::path FragmentRoot() const { return dataFolder() / "PersistFileFragments"; }
  std::filesystem::path FragmentFile(const std::string& name) const { return FragmentRoot() / (name + ".dat"); }
  std::filesystem::path BackupFile(const std::string& group) const { return dataFolder() / (group + ".dat"); }

  // The whole file, or nullopt when it does not exist.
  static std::optional<std::string> Read(const std::filesystem::path& file) { return engine::files::ReadFile(file); }
};

}  // namespace kestrin::testing
