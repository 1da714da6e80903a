#pragma once
// Facebook profile pictures kept on disk between runs: one PNG file per Facebook id,
// "fbhead_{id}.png" in the header-icon folder. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/image_decoder.h"

namespace kestrin::engine {
class Sprite;
}

namespace kestrin::runtime {

// Whether `fbuid` may name a cache file and a Graph path: 1 to 64 characters of A-Z, a-z,
// 0-9, "_" and "-". Anything else could reach outside the cache folder ("../x") or change
// the request ("1/friends", "a?b").
bool IsUsableFacebookId(std::string_view fbuid);

// The cached picture of `fbuid` as a sprite, or null when none is cached. A file that does
// not decode is deleted, with the Warning "Facebook 指定 uid = {id} 在本地设备上的头像文件
// 损坏已删除完毕。". REQUIRES: IsUsableFacebookId(fbuid).
std::shared_ptr<engine::Sprite> LoadCachedFacebookPicture(const std::string& fbuid);

// Keeps a downloaded picture as the cached one of `fbuid` (the folder made when missing,
// an older file replaced) with the Info line "Facebook 用户头像下载成功。文件位置：{path}",
// and returns it as a sprite. A file that cannot be written is logged at Warning level;
// the sprite is returned all the same. REQUIRES: IsUsableFacebookId(fbuid).
std::shared_ptr<engine::Sprite> StoreFacebookPicture(const std::string& fbuid, const engine::DecodedImage& picture);

}  // namespace kestrin::runtime
