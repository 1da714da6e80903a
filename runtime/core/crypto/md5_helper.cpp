#include "runtime/core/crypto/md5_helper.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/core/crypto/byte_helper.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/converter.h"
#include "runtime/core/crypto/crypto_error.h"
#include "runtime/core/log/log.h"

namespace kestrin::runtime {
namespace {

// Fetched once: OpenSSL 3 would otherwise look MD5 up again for every digest.
const EVP_MD* Md5() {
  static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  if (!md5) throw CryptoError("MD5 is not available in this OpenSSL");
  return md5;
}

struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// An MD5 computation fed in pieces.
class Digest {
 public:
  Digest() : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex2(context_.get(), Md5(), nullptr) != 1)
      throw CryptoError("MD5 could not be set up");
  }
  void Update(std::span<const uint8_t> bytes) {
    if (EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1) throw CryptoError("MD5 update failed");
  }
  std::string FinishHex() {
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest, &size) != 1) throw CryptoError("MD5 could not be finished");
    return ByteHelper::ToHex(std::span<const uint8_t>(digest, size));
  }

 private:
  std::unique_ptr<EVP_MD_CTX, ContextFree> context_;
};

std::string HashOf(std::span<const uint8_t> bytes) {
  Digest digest;
  digest.Update(bytes);
  return digest.FinishHex();
}

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Large enough that a read costs little next to hashing it; small enough for a phone.
constexpr size_t kReadPiece = size_t{1} << 20;

void LogFileError(const std::filesystem::path& path, const std::string& reason) {
  engine::EngineLog::Error("FileMD5 " + path.string() + ": " + reason);
}

}  // namespace

std::string MD5Helper::FileMD5(const std::filesystem::path& filePath) {
  errno = 0;
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(filePath.c_str(), "rb"));
  if (!file) {
    int error = errno;
    if (error != ENOENT && error != ENOTDIR) LogFileError(filePath, std::generic_category().message(error));
    return "";
  }
  std::setvbuf(file.get(), nullptr, _IONBF, 0);  // the pieces are the buffer
  try {
    Digest digest;
    std::vector<uint8_t> buffer(kReadPiece);
    for (;;) {
      size_t count = std::fread(buffer.data(), 1, buffer.size(), file.get());
      if (count > 0) digest.Update(std::span<const uint8_t>(buffer.data(), count));
      if (count < buffer.size()) {
        if (std::ferror(file.get())) {
          LogFileError(filePath, std::generic_category().message(errno));
          return "";
        }
        break;
      }
    }
    return digest.FinishHex();
  } catch (const std::exception& e) {
    LogFileError(filePath, e.what());
    return "";
  }
}

std::string MD5Helper::GetMD5HashFromString(std::string_view input) {
  // Well-formed first, so that each character is one lead byte and its continuations.
  // A character beyond U+FFFF is one character too: its "?" stands for the whole pair.
  std::string text = Converter::GetString(AsBytes(input));
  std::string ascii;
  ascii.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x80)
      ascii.push_back(static_cast<char>(c));
    else if (c >= 0xC0)
      ascii.push_back('?');
  }
  return HashOf(AsBytes(ascii));
}

std::string MD5Helper::GetMD5HashFromBytes(std::span<const uint8_t> bytes) {
  try {
    return HashOf(bytes);
  } catch (const std::exception& e) {
    Log::Error(std::string("GetMD5HashFromBytes: ") + e.what());
    return "";
  }
}

void MD5Helper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MD5Helper>(lua, "Kestrin.Runtime.MD5Helper")
      .StaticMethod("FileMD5", [](std::optional<std::string> filePath) { return filePath ? FileMD5(*filePath) : ""; })
      .Params({"path"})
      .StaticMethod("GetMD5HashFromString", [](const std::string& input) { return GetMD5HashFromString(input); })
      .Params({"text"})
      .StaticMethod("GetMD5HashFromBytes",
                    [](std::optional<std::string> bytes) -> std::string {
                      if (!bytes) {
                        Log::Error("GetMD5HashFromBytes: bytes 无效。");
                        return "";
                      }
                      return GetMD5HashFromBytes(AsBytes(*bytes));
                    })
      .Params({"bytes"});
}

}  // namespace kestrin::runtime
