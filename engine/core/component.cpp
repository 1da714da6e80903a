/*
 * Forwards component calls to the owning object and its world: the world applies enabled changes,
 * and its routines object starts and stops routines. These calls need the owner, which is still
 * null while a component is being constructed, so constructors must not use them.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace kestrin::engine {

const TypeInfo& Component::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Component>("Engine.Component");
  return type;
}

const TypeInfo& Behaviour::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Behaviour>("Engine.Behaviour");
  return type;
}

Transform* Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Behaviour::SetEnabled(bool enabled) { gameObject()->world().SetEnabled(*this, enabled); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!gameObject()->activeInHierarchy()) {
    EngineLog::Error("Routine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  // The behaviour is passed as the routine's owner, the same key StopAllRoutines later stops by.
  return gameObject()->world().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { gameObject()->world().routines().Stop(handle); }

void Behaviour::StopAllRoutines() { gameObject()->world().routines().StopAll(this); }

}  // namespace kestrin::engine
