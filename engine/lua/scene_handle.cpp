#include "engine/lua/scene_handle.h"

#include "engine/core/engine.h"
#include "engine/core/world.h"

namespace kestrin::engine {

Scene* SceneHandle::Find() const {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->world().FindScene(name) : nullptr;
}

}  // namespace kestrin::engine
