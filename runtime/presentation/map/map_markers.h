#pragma once
// Markers without data or behaviour: scripts and tools find map and editor objects by
// their presence.

#include "engine/core/component.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class UIIconImageInEditorScene final : public engine::Behaviour {
  KESTRIN_OBJECT(UIIconImageInEditorScene, engine::Behaviour)
};

class EditParticleSystem final : public engine::Behaviour {
  KESTRIN_OBJECT(EditParticleSystem, engine::Behaviour)
};

class ElementEditorInScene final : public engine::Behaviour {
  KESTRIN_OBJECT(ElementEditorInScene, engine::Behaviour)
};

class TiledMapEditorPipeGame final : public engine::Behaviour {
  KESTRIN_OBJECT(TiledMapEditorPipeGame, engine::Behaviour)
};

// Binds the four marker classes.
void BindMapMarkers(engine::lua::State& lua);

}  // namespace kestrin::runtime
