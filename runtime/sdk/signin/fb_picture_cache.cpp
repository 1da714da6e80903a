/*
 * Keeps Facebook pictures as PNG files and turns them into sprites. The id goes into both the file
 * path and the sprite name, so callers check it with IsUsableFacebookId before loading or storing.
 * Disk errors are logged and do not reach the caller as exceptions from the file checks.
 */
#include "runtime/sdk/signin/fb_picture_cache.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/image_encoder.h"
#include "engine/io/files.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::runtime {
namespace {

using HeaderIcon = Path::SDK::FB::HeaderIcon;

constexpr size_t kMaxIdLength = 64;

// Made of the whole picture, with its origin at the lower-left corner.
std::shared_ptr<engine::Sprite> SpriteOf(const std::string& fbuid, const engine::DecodedImage& picture) {
  return engine::Sprite::FromImage("fbhead_" + fbuid, picture, engine::Vec2{0, 0});
}

}  // namespace

bool IsUsableFacebookId(std::string_view fbuid) {
  if (fbuid.empty() || fbuid.size() > kMaxIdLength) return false;
  // Explicit ranges keep the accepted set to ASCII whatever the locale, so dots, slashes and
  // non-ASCII bytes are refused.
  for (char c : fbuid)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

std::shared_ptr<engine::Sprite> LoadCachedFacebookPicture(const std::string& fbuid) {
  const std::filesystem::path file = HeaderIcon::GetFileFullPath(fbuid);
  std::error_code error;
  // The error-code form reports a missing or unreachable file as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, error)) return nullptr;
  if (auto bytes = engine::files::ReadFile(file))
    if (auto picture = engine::DecodeImage(*bytes)) return SpriteOf(fbuid, *picture);
  // Reached when the read or the decode fails; removing the file makes the next load a plain cache
  // miss.
  std::filesystem::remove(file, error);
  Log::Warning("Facebook 指定 uid = {0} 在本地设备上的头像文件损坏已删除完毕。", fbuid);
  return nullptr;
}

std::shared_ptr<engine::Sprite> StoreFacebookPicture(const std::string& fbuid, const engine::DecodedImage& picture) {
  const std::string file = HeaderIcon::GetFileFullPath(fbuid);
  std::string error;
  std::string png = engine::EncodePng(picture, &error);
  // A failed encode skips the write, so an older cached file stays as it was.
  if (!png.empty() && engine::files::WriteFileAtomic(file, png, &error))
    Log::Info("Facebook 用户头像下载成功。文件位置：{0}", file);
  else
    Log::Warning("Facebook 用户头像保存失败：{0}", error);
  return SpriteOf(fbuid, picture);
}

}  // namespace kestrin::runtime
