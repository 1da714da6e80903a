#pragma once
// Hooks that change what a graphic draws. A mesh effect on a graphic's object rewrites
// the graphic's vertex stream after the graphic has built it (enabled effects, in
// component order). A material modifier is asked, in component order, for the material
// to draw with, given the one before it.

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/ui/vertex_helper.h"

namespace kestrin::engine {

class Graphic;
class Material;

class BaseMeshEffect : public Behaviour {
  KESTRIN_OBJECT(BaseMeshEffect, Behaviour)

 public:
  virtual void ModifyMesh(VertexHelper& mesh) = 0;
  // The graphic on the same object, or null.
  Graphic* graphic() const;

 protected:
  BaseMeshEffect() = default;
  // Switching an effect on or off rebuilds the graphic's mesh.
  void OnEnable() override;
  void OnDisable() override;
};

class IMaterialModifier {
 public:
  virtual ~IMaterialModifier() = default;
  // The material to draw with instead of `base` (which may be returned as it is).
  virtual Material* GetModifiedMaterial(Material* base) = 0;
};

}  // namespace kestrin::engine
