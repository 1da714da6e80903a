/*
 * Handles the end of a clip, turns the clip's address into a file path, and binds the player to
 * Lua.
 */
#include "engine/render/video_player.h"

#include "engine/assets/bundle_assets.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

namespace {
constexpr auto kVideoPlayerFields = [](auto& fields) {
  fields.Field("url", &VideoPlayer::url)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("targetTexture", &VideoPlayer::targetTexture);
};
}  // namespace

const TypeInfo& VideoPlayer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<VideoPlayer>("Engine.Video.VideoPlayer", kVideoPlayerFields);
  return type;
}

void VideoPlayer::ReachEnd() {
  if (!playing_) return;
  // Cleared before the event is raised, so a listener sees the final state and can call Play again
  // without it being undone.
  if (!isLooping) playing_ = false;
  loopPointReached.Emit(this);
}

std::filesystem::path VideoPlayer::LocalPath(const std::filesystem::path& gameFolder) const {
  constexpr std::string_view kJar = "jar:file://";
  constexpr std::string_view kAssets = "!/assets/";
  std::string_view address = url;
  if (address.starts_with(kJar)) {
    size_t cut = address.find(kAssets);
    if (cut != std::string_view::npos) {
      std::filesystem::path inside(std::string(address.substr(cut + kAssets.size())));
      // The package's inside never reaches above the game folder.
      if (inside.is_relative() && inside.lexically_normal().string().rfind("..", 0) != 0) return gameFolder / inside;
      // An empty path marks a refused address: "a/../../b" normalises to "../b", which would leave
      // the game folder.
      return {};
    }
  }
  if (address.starts_with("file://")) return std::filesystem::path(std::string(address.substr(7)));
  return std::filesystem::path(url);
}

void BindVideoPlayer(lua::State& lua) {
  lua::Class<VideoPlayer>(lua, "Engine.Video.VideoPlayer")
      .Base<Behaviour>()
      .Fields(kVideoPlayerFields)
      .Property("isPlaying", &VideoPlayer::isPlaying)
      .Method("Play", &VideoPlayer::Play)
      .Method("Stop", &VideoPlayer::Stop);
}

}  // namespace kestrin::engine
