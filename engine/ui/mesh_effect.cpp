/*
 * Marks the vertices of the graphic on the same object dirty when an effect is enabled or
 * disabled, so the mesh is filled again; without a graphic nothing happens.
 */
#include "engine/ui/mesh_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/graphic.h"

namespace kestrin::engine {

const TypeInfo& BaseMeshEffect::StaticType() {
  static const TypeInfo type = TypeInfo::Make<BaseMeshEffect>("Engine.UI.BaseMeshEffect");
  return type;
}

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::OnEnable() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace kestrin::engine
