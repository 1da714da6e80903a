/*
 * Describes the component's three scene references to the engine and to Lua, and ties the 2D
 * gestures to the launcher's pause signal between OnCreate and OnDestroy.
 */
#include "runtime/presentation/touch/touch_component.h"

#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"

namespace kestrin::runtime {

namespace {
constexpr auto kTouchFields = [](auto& fields) {
  fields.Field("m_Gestures2D", &TouchComponent::m_Gestures2D)
      .Field("m_Gestures3D", &TouchComponent::m_Gestures3D)
      .Field("m_GestureDriver", &TouchComponent::m_GestureDriver);
};
}  // namespace

const engine::TypeInfo& TouchComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<TouchComponent>("Kestrin.Runtime.TouchComponent", kTouchFields);
  return type;
}

void TouchComponent::OnCreate() {
  launcher_ = KestrinComponentsGroup::Find<LauncherComponent>();
  // With no launcher nothing is connected and the reference stays null, which is also what makes
  // OnDestroy skip the disconnect.
  if (!launcher_) return;
  // The handler keeps a Ref instead of a bare this and tests it on each signal. The returned id is
  // stored because OnDestroy needs it to disconnect.
  pauseSubscription_ = launcher_->PauseChanged.Connect([self = engine::Ref<TouchComponent>(this)](bool pause) {
    // Resuming (pause false) does nothing; cancelled gestures are not restored.
    if (!pause || !self) return;
    if (runtime::Gestures2D* gestures = self->m_Gestures2D.Get()) gestures->CancelAllGestures();
  });
}

void TouchComponent::OnDestroy() {
  if (LauncherComponent* launcher = launcher_.Get()) launcher->PauseChanged.Disconnect(pauseSubscription_);
}

void TouchComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TouchComponent>(lua, "Kestrin.Runtime.TouchComponent")
      .Base<KestrinComponent>()
      .Property("Gestures2D", &TouchComponent::Gestures2D)
      .Property("Gestures3D", &TouchComponent::Gestures3D)
      .Property("GestureDriver", &TouchComponent::GestureDriver);
}

}  // namespace kestrin::runtime
