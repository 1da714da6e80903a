/*
 * Runs a delayed move of the object and, with isAlpha, a fade of the sprites below it, as two
 * separate sequences on the engine's tween runner. PlayAnimtion queues the fade, then the move,
 * and sets isAnimating; the move's completion clears it, which lets the next play through. Both
 * sequences use the same delay and duration, so they keep in step.
 */
#include "runtime/presentation/map/map_tile_group_cover_animation.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/tween/tween_shortcuts.h"

namespace kestrin::runtime {

namespace {
// One list feeds both the type descriptor and the Lua class, so a field added here reaches both.
constexpr auto kCoverAnimationFields = [](auto& fields) {
  fields.Field("delayTime", &MapTileGroupCoverAnimtion::delayTime)
      .Field("duration", &MapTileGroupCoverAnimtion::duration)
      .Field("endPos", &MapTileGroupCoverAnimtion::endPos)
      .Field("isAlpha", &MapTileGroupCoverAnimtion::isAlpha);
};
}  // namespace

const engine::TypeInfo& MapTileGroupCoverAnimtion::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MapTileGroupCoverAnimtion>("Model.MapTileGroupCoverAnimtion", kCoverAnimationFields);
  return type;
}

void MapTileGroupCoverAnimtion::PlayAnimtion() {
  if (isAnimating) return;
  engine::TweenRunner& tweens = engine::Engine::Current().tweens();
  if (isAlpha) {
    // The lookup is done once, even if it finds nothing: sprites added below the object later are
    // not faded.
    if (!renderersLookedUp_) {
      for (engine::SpriteRenderer* renderer : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(false))
        coverRenderers.emplace_back(renderer);
      renderersLookedUp_ = true;
    }
    if (!coverRenderers.empty()) {
      // The start colour is read when the fade begins, after the delay.
      auto from = std::make_shared<engine::Color>();
      auto fade = std::make_unique<engine::Tweener>(
          duration,
          [this, from] {
            if (coverRenderers.front()) *from = coverRenderers.front()->color;
          },
          [this, from](float t) {
            engine::Color color = *from;
            // Scales the start alpha instead of replacing it: from 0.8, t = 0.25 gives 0.6 and t =
            // 1 gives 0.
            color.a = from->a * (1 - t);
            for (const auto& renderer : coverRenderers)
              if (renderer) renderer->color = color;
          });
      fade->SetTarget(this);
      engine::Sequence& fading = tweens.NewSequence();
      fading.AppendInterval(delayTime).Append(tweens.Add(std::move(fade)));
      fading.SetTarget(this);
    }
  }
  engine::Sequence& moving = tweens.NewSequence();
  moving.AppendInterval(delayTime).Append(engine::TweenMove(tweens, *transform(), endPos, duration));
  moving.SetTarget(this);
  moving.OnComplete([this] { isAnimating = false; });
  // May come last because nothing completes inside this call; a completion before this line would
  // leave the flag stuck at true.
  isAnimating = true;
}

void MapTileGroupCoverAnimtion::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MapTileGroupCoverAnimtion>(lua, "Model.MapTileGroupCoverAnimtion")
      .Base<engine::Behaviour>()
      .Fields(kCoverAnimationFields)
      .ReadOnlyField("coverRenderers", &MapTileGroupCoverAnimtion::coverRenderers)
      .ReadOnlyField("isAnimating", &MapTileGroupCoverAnimtion::isAnimating)
      .Method("GetTotalTime", &MapTileGroupCoverAnimtion::GetTotalTime)
      .Method("PlayAnimtion", &MapTileGroupCoverAnimtion::PlayAnimtion);
}

}  // namespace kestrin::runtime
