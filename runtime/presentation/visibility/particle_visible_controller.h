#pragma once
// Plays its object's particle system while the object's renderer group is visible and
// pauses (or, with autoStopOutScreen, stops) it otherwise. Only transitions act: at
// creation the system keeps the play state its template gives it.

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"

namespace kestrin::runtime {

class RendererGroup;

class ParticleVisibleController final : public engine::Behaviour {
  KESTRIN_OBJECT(ParticleVisibleController, engine::Behaviour)

 public:
  bool autoStopOutScreen = false;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnParticleVisibleChange(bool visible);

  engine::Ref<engine::ParticleSystem> particles_;
  engine::Ref<RendererGroup> group_;
  int subscription_ = 0;
};

}  // namespace kestrin::runtime
