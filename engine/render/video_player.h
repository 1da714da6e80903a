#pragma once
// The video player: the clip's address, looping, play and stop, and the end-of-clip event.
// Headless, nothing is decoded: a clip ends when ReachEnd is called (tests, tools), and an
// address inside the application package ("jar:file://<package>!/assets/...") names the
// same file under the game folder (LocalPath).

#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class Texture2D;

class VideoPlayer final : public Behaviour {
  KESTRIN_OBJECT(VideoPlayer, Behaviour)

 public:
  std::string url = "";
  bool isLooping = false;
  bool playOnAwake = false;
  // The texture it draws into; released (cleared) by ReleaseTargetTexture.
  Ref<Texture2D> targetTexture;

  bool isPlaying() const { return playing_; }
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  void ReleaseTargetTexture() {
    targetTexture.Reset();
    ++releases_;
  }
  int targetTextureReleases() const { return releases_; }
  // The end of the clip: a looping player goes on playing, another stops; then
  // loopPointReached is raised. Ignored while not playing.
  void ReachEnd();
  Signal<VideoPlayer*> loopPointReached;

  // The file the address names: package addresses map into `gameFolder`, "file://"
  // addresses to their path, anything else is returned as it stands.
  std::filesystem::path LocalPath(const std::filesystem::path& gameFolder) const;

 private:
  bool playing_ = false;
  int releases_ = 0;
};

// Binds Engine.Video.VideoPlayer.
void BindVideoPlayer(lua::State& lua);

}  // namespace kestrin::engine
