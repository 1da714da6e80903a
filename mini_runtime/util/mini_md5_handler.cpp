/*
 * Gives mini-game scripts MD5 digests by handing files, texts and bytes on to the runtime's
 * MD5Helper. The file form checks the path first and turns a failure into an exception, while the
 * text and byte forms return the helper's answer as it is. The Lua class at the end offers all
 * three with plain string arguments.
 */
#include "mini_runtime/util/mini_md5_handler.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/lua/lua.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/md5_helper.h"

namespace kestrin::mini {

std::string MiniMD5Handler::FileMD5(const std::filesystem::path& filePath) {
  // The host's digest answers a failure with "": the mini game is told why instead.
  errno = 0;
  // The temporary stream only probes whether the file opens and is closed again at once. The
  // directory test is needed as well, since on POSIX systems a directory can be opened for
  // reading.
  if (!std::ifstream(filePath, std::ios::binary) || std::filesystem::is_directory(filePath))
    throw std::filesystem::filesystem_error("FileMD5 cannot open the file", filePath,
                                            std::error_code(errno ? errno : ENOENT, std::generic_category()));
  std::string digest = runtime::MD5Helper::FileMD5(filePath);
  if (digest.empty())
    throw std::filesystem::filesystem_error("FileMD5 cannot read the file", filePath,
                                            std::make_error_code(std::errc::io_error));
  return digest;
}

std::string MiniMD5Handler::GetMD5HashFromString(std::string_view input) {
  return runtime::MD5Helper::GetMD5HashFromString(input);
}

std::string MiniMD5Handler::GetMD5HashFromBytes(const std::optional<std::string>& bytes) {
  // Only an absent value ends here: an empty but present string still goes to the helper.
  if (!bytes) return "";
  return runtime::MD5Helper::GetMD5HashFromBytes(runtime::AsBytes(*bytes));
}

void MiniMD5Handler::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniMD5Handler>(lua, "Kestrin.MiniRuntime.MiniMD5Handler")
      .StaticMethod("FileMD5", [](const std::string& filePath) { return FileMD5(filePath); })
      .Params({"filePath"})
      .StaticMethod("GetMD5HashFromString", [](const std::string& input) { return GetMD5HashFromString(input); })
      .Params({"input"})
      .StaticMethod("GetMD5HashFromBytes", [](std::optional<std::string> bytes) { return GetMD5HashFromBytes(bytes); })
      .Params({"bytes"});
}

}  // namespace kestrin::mini
