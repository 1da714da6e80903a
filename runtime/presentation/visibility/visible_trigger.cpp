/*
 * Records whether its object's renderer is visible and forwards each change to the single
 * VisibleChanged callback.
 */
#include "runtime/presentation/visibility/visible_trigger.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& VisibleTrigger::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<VisibleTrigger>("Kestrin.Runtime.VisibleTrigger");
  return type;
}

void VisibleTrigger::Awake() {
  renderer_ = GetComponent<engine::Renderer>();
  // Reads the starting state directly and without a callback, since the hooks below report only
  // changes.
  visible_ = renderer_ && renderer_->isVisible();
}

void VisibleTrigger::OnBecameVisible() {
  // Set before the callback, so a listener that reads Visible() already gets the new state.
  visible_ = true;
  if (VisibleChanged) VisibleChanged(this, true);
}

void VisibleTrigger::OnBecameInvisible() {
  visible_ = false;
  if (VisibleChanged) VisibleChanged(this, false);
}

void VisibleTrigger::BindLua(engine::lua::State& lua) {
  engine::lua::Class<VisibleTrigger>(lua, "Kestrin.Runtime.VisibleTrigger")
      .Base<engine::Behaviour>()
      .Property("Visible", &VisibleTrigger::Visible)
      .Property("Renderer", &VisibleTrigger::Renderer);
}

}  // namespace kestrin::runtime
