#pragma once
// The intro video: at start it plays the enter clip once and then the loop clip for good,
// both ".mp4" files of the application package's "VideoClip" folder, on a film rectangle
// fitted into the background at the design aspect.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"
#include "engine/render/video_player.h"

namespace kestrin::runtime {

class VideoPlayerBehaviour final : public engine::Behaviour {
  KESTRIN_OBJECT(VideoPlayerBehaviour, engine::Behaviour)

 public:
  // Serialised. `videoBundleName` is kept for the templates and not used.
  std::string videoBundleName;
  std::string enterVideoName;
  std::string loopVideoName;
  engine::Ref<engine::RectTransform> bgRect;
  engine::Ref<engine::RectTransform> filmScreenRect;
  float videoDesignW = 1920;
  float videoDesignH = 1080;
  // When empty at start, the first active video player on the object or below it.
  engine::Ref<engine::VideoPlayer> vPlayer;

  // "jar:file://<package path>!/assets/VideoClip/", set at start.
  const std::string& videoRoot() const { return videoRoot_; }

  // The largest rectangle of the design aspect inside a background of `background`; none
  // for a design size that is not positive and finite.
  static std::optional<engine::Vec2> FitFilm(engine::Vec2 background, float designW, float designH);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override;
  // Stops the player.
  void OnDestroy() override;

 private:
  void FitFilmScreen();
  void PlayLoopClip(engine::VideoPlayer& player);

  std::string videoRoot_;
  engine::Ref<engine::VideoPlayer> subscribed_;
  int endSubscription_ = 0;
};

}  // namespace kestrin::runtime
