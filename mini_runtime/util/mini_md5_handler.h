#pragma once
// MD5 digests of a file, a text or bytes as 32 upper-case hexadecimal digits, through the
// host's digest.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniMD5Handler {
 public:
  // The digest of the file's content, opened for reading only (a read-only file hashes).
  // A missing or unreadable file raises std::filesystem::filesystem_error.
  static std::string FileMD5(const std::filesystem::path& filePath);
  // The digest of the ASCII form of `input`: each other character counts as "?".
  static std::string GetMD5HashFromString(std::string_view input);
  // The digest of `bytes`; "" for missing bytes or any failure.
  static std::string GetMD5HashFromBytes(const std::optional<std::string>& bytes);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
