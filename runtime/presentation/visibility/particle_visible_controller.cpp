/*
 * Ties a particle system's playback to the visibility of its object's RendererGroup. Awake finds
 * or creates the group, has it gather its renderers and subscribes; from then on each group
 * transition drives the particle system, until OnDestroy unsubscribes.
 */
#include "runtime/presentation/visibility/particle_visible_controller.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/presentation/visibility/renderer_group.h"

namespace kestrin::runtime {

namespace {
// One field list serves both the type info and the Lua class, so a field added here reaches both.
constexpr auto kControllerFields = [](auto& fields) {
  fields.Field("autoStopOutScreen", &ParticleVisibleController::autoStopOutScreen);
};
}  // namespace

const engine::TypeInfo& ParticleVisibleController::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<ParticleVisibleController>("Kestrin.Runtime.ParticleVisibleController", kControllerFields);
  return type;
}

void ParticleVisibleController::Awake() {
  particles_ = GetComponent<engine::ParticleSystem>();
  group_ = RendererGroup::AddRenderGroup(gameObject(), true);
  // The handler captures this, so the id is kept for OnDestroy to remove it before the controller
  // goes away.
  subscription_ =
      group_->AddOnVisibleChange([this](RendererGroup*, bool visible) { OnParticleVisibleChange(visible); });
}

void ParticleVisibleController::OnParticleVisibleChange(bool visible) {
  engine::ParticleSystem* particles = particles_.Get();
  if (!particles) return;
  if (visible)
    particles->Play();
  else if (autoStopOutScreen)
    particles->Stop();
  else
    particles->Pause();
}

void ParticleVisibleController::OnDestroy() {
  // The group may be destroyed before this component, hence the check.
  if (RendererGroup* group = group_.Get()) group->RemoveOnVisibleChange(subscription_);
}

void ParticleVisibleController::BindLua(engine::lua::State& lua) {
  engine::lua::Class<ParticleVisibleController>(lua, "Kestrin.Runtime.ParticleVisibleController")
      .Base<engine::Behaviour>()
      .Fields(kControllerFields);
}

}  // namespace kestrin::runtime
