#pragma once
// The animation that takes a tile group's cover away: after a delay the cover's sprites
// fade out while the cover moves to its end position.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"

namespace kestrin::runtime {

class MapTileGroupCoverAnimtion final : public engine::Behaviour {
  KESTRIN_OBJECT(MapTileGroupCoverAnimtion, engine::Behaviour)

 public:
  float delayTime = 0;
  float duration = 0;
  engine::Vec3 endPos;  // world position
  bool isAlpha = true;
  // The active sprite renderers below the cover, looked up by the first fading play.
  std::vector<engine::Ref<engine::SpriteRenderer>> coverRenderers;
  // True from PlayAnimtion until the move has completed.
  bool isAnimating = false;

  float GetTotalTime() const { return duration + delayTime; }
  // After `delayTime` seconds, moves the object to `endPos` over `duration` seconds and,
  // with `isAlpha`, fades every cover renderer to alpha 0 with the first one's colour
  // over the same time. Ignored while a move is running. Nothing completes inside the
  // call; destroying the component drops both tweens.
  void PlayAnimtion();

  static void BindLua(engine::lua::State& lua);

 private:
  bool renderersLookedUp_ = false;
};

}  // namespace kestrin::runtime
