#pragma once
// A fresh engine and framework with their own data folder and the cipher test keys, for
// the stored-settings suites.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/files.h"
#include "runtime/core/components/aes_passward.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "tests/runtime/core/crypto/crypto_test_support.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::testing {

class PersistTest : public RuntimeTest {
 protected:
  PersistTest() { InitCipherWith(TestKeys::Texts()); }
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
