/*
 * Plays an enter clip once and then a looping clip on the same video player. Start finds the
 * player, builds the clip root, fits the film rectangle and subscribes to the end of the clip;
 * that event leads to PlayLoopClip, which unsubscribes and switches the URL. OnDestroy removes a
 * subscription that is still open and stops the player.
 */
#include "runtime/presentation/media/video_player_behaviour.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "engine/ui/rect_layout.h"

namespace kestrin::runtime {

namespace {
constexpr auto kVideoFields = [](auto& fields) {
  using V = VideoPlayerBehaviour;
  fields.Field("videoBundleName", &V::videoBundleName)
      .Field("enterVideoName", &V::enterVideoName)
      .Field("loopVideoName", &V::loopVideoName)
      .Field("bgRect", &V::bgRect)
      .Field("filmScreenRect", &V::filmScreenRect)
      .Field("videoDesignW", &V::videoDesignW)
      .Field("videoDesignH", &V::videoDesignH)
      .Field("vPlayer", &V::vPlayer);
};

bool PositiveFinite(float value) { return std::isfinite(value) && value > 0; }
}  // namespace

const engine::TypeInfo& VideoPlayerBehaviour::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<VideoPlayerBehaviour>("Kestrin.Runtime.VideoPlayerBehaviour", kVideoFields);
  return type;
}

std::optional<engine::Vec2> VideoPlayerBehaviour::FitFilm(engine::Vec2 background, float designW, float designH) {
  if (!PositiveFinite(designW) || !PositiveFinite(designH)) return std::nullopt;
  const float w = background.x, h = background.y, aspect = designW / designH;
  // The wider side is cut to the design aspect. For a 1920 x 1080 design, a 2400 x 1080 background
  // is wider, so height limits and the film is 1920 x 1080; a 1600 x 1200 one is narrower, so
  // width limits and it is 1600 x 900.
  if (w / h > aspect) return engine::Vec2{aspect * h, h};
  return engine::Vec2{w, w * designH / designW};
}

void VideoPlayerBehaviour::Start() {
  if (!vPlayer) vPlayer = gameObject()->GetComponentInChildren<engine::VideoPlayer>();
  engine::VideoPlayer* player = vPlayer.Get();
  // Without a player nothing else happens, not even the fitting of the film rectangle.
  if (!player) return;
  videoRoot_ = "jar:file://" + engine::Engine::Current().application().facts().dataPath + "!/assets/VideoClip/";
  FitFilmScreen();
  if (player->targetTexture) player->ReleaseTargetTexture();
  player->url = videoRoot_ + enterVideoName + ".mp4";
  player->isLooping = false;
  // The handler holds a Ref instead of this, so an event that arrives after the component is
  // destroyed does nothing.
  engine::Ref<VideoPlayerBehaviour> self(this);
  subscribed_ = player;
  // Connected before Play, so the end of the enter clip cannot be missed.
  endSubscription_ = player->loopPointReached.Connect([self](engine::VideoPlayer* source) {
    if (VideoPlayerBehaviour* me = self.Get(); me && source) me->PlayLoopClip(*source);
  });
  player->Play();
}

void VideoPlayerBehaviour::FitFilmScreen() {
  engine::RectTransform* background = bgRect.Get();
  engine::RectTransform* film = filmScreenRect.Get();
  if (!background || !film) {
    engine::EngineLog::Error("VideoPlayerBehaviour: no background or film rectangle");
    return;
  }
  engine::GameObject& object = *background->gameObject();
  std::optional<engine::Vec2> size =
      FitFilm(engine::RectSize(object, engine::CanvasSizeOf(object)), videoDesignW, videoDesignH);
  if (!size) {
    engine::EngineLog::Error("VideoPlayerBehaviour: the design size is not positive");
    return;
  }
  film->sizeDelta = *size;
}

void VideoPlayerBehaviour::PlayLoopClip(engine::VideoPlayer& player) {
  // Disconnecting first makes the switch happen once; otherwise a loop point reached by the
  // looping clip would set the URL and start it again.
  player.loopPointReached.Disconnect(endSubscription_);
  // Emptied so that OnDestroy does not disconnect the same subscription again.
  subscribed_.Reset();
  player.url = videoRoot_ + loopVideoName + ".mp4";
  player.isLooping = true;
  player.Play();
}

void VideoPlayerBehaviour::OnDestroy() {
  // Uses the player that was subscribed to, because vPlayer is a field scripts can reach and may
  // refer to another player by now.
  if (engine::VideoPlayer* player = subscribed_.Get()) player->loopPointReached.Disconnect(endSubscription_);
  if (engine::VideoPlayer* player = vPlayer.Get()) player->Stop();
}

void VideoPlayerBehaviour::BindLua(engine::lua::State& lua) {
  engine::lua::Class<VideoPlayerBehaviour>(lua, "Kestrin.Runtime.VideoPlayerBehaviour")
      .Base<engine::Behaviour>()
      .Fields(kVideoFields);
}

}  // namespace kestrin::runtime
