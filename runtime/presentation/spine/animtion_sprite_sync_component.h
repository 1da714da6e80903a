#pragma once
// Copies an animated sprite's colour and scale to the sprites under a parent for the
// length of an animation (or until stopped); its own object is shown only while playing.

#include <functional>
#include <limits>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"

namespace kestrin::runtime {

class AnimtionSpriteSyncComponent final : public engine::Behaviour {
  KESTRIN_OBJECT(AnimtionSpriteSyncComponent, engine::Behaviour)

 public:
  using Callback = std::function<void()>;

  engine::Ref<engine::SpriteRenderer> useRender;
  engine::Ref<engine::Animator> animator;

  void SetSpriteRenderTraPar(engine::Transform* traPar);
  void SetSpriteRenderObjPar(engine::GameObject* objPar);
  // Nothing while playing. With a callback it plays for the first clip's length, else
  // until stopped.
  void Play(Callback finshCallBack);
  void Stop();
  bool IsPlaying() const { return isPlaying_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Copy();

  engine::Ref<engine::GameObject> spriteParent_;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers_;
  bool cached_ = false;
  bool isPlaying_ = false;
  float remainingTime_ = 0;
  Callback finishCallback_;
};

}  // namespace kestrin::runtime
