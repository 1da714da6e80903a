#pragma once
// MD5 digests as 32 upper-case hexadecimal digits. Used to verify downloaded bundles.
// Stateless; safe on any thread.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kestrin::engine::lua {
class State;
}

namespace kestrin::runtime {

class MD5Helper {
 public:
  // The digest of the file's content, read in pieces (never whole into memory). A
  // missing file gives empty text; any other failure to open or read it is written to
  // the engine's error log and gives empty text. Empty text is never a digest.
  static std::string FileMD5(const std::filesystem::path& filePath);
  // The digest of the ASCII form of `input`: each character outside ASCII (and each
  // ill-formed UTF-8 sequence) becomes "?". Failures raise CryptoError.
  static std::string GetMD5HashFromString(std::string_view input);
  // The digest of `bytes`; a failure is logged with Log.Error and gives empty text.
  static std::string GetMD5HashFromBytes(std::span<const uint8_t> bytes);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
