#include "runtime/presentation/touch/touch_component.h"

#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"

namespace kestrin::runtime {

const engine::TypeInfo& TouchComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TouchComponent>("Kestrin.Runtime.TouchComponent");
  return type;
}

void TouchComponent::OnCreate() {
  launcher_ = KestrinComponentsGroup::Find<LauncherComponent>();
  if (!launcher_) return;
  pauseSubscription_ = launcher_->PauseChanged.Connect([self = engine::Ref<TouchComponent>(this)](bool pause) {
    if (pause && self) self->m_Gestures2D.CancelAllGestures();
  });
}

void TouchComponent::OnDestroy() {
  if (LauncherComponent* launcher = launcher_.Get()) launcher->PauseChanged.Disconnect(pauseSubscription_);
}

void TouchComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TouchComponent>(lua, "Kestrin.Runtime.TouchComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
