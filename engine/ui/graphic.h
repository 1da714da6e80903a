#pragma once
// The common base of everything a UI canvas draws (texts, images): a colour with its
// alpha, whether pointer events may hit it, its material, and the mesh it builds into the
// UI vertex stream. A change marks the graphic dirty; the canvas phase of the frame (after
// the tweens) rebuilds every dirty graphic that is active and enabled: the mesh (built by
// OnPopulateMesh, then rewritten by the object's mesh effects), the material (through the
// object's material modifiers), then GraphicUpdateComplete.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "engine/ui/vertex_helper.h"

namespace kestrin::engine {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Behaviour {
  KESTRIN_OBJECT(Graphic, Behaviour)

 public:
  Color color{};
  bool raycastTarget = true;
  // Null: the shared default UI material.
  Ref<Material> material;

  float alpha() const { return color.a; }
  // Keeps the colour, changes only its alpha.
  void SetAlpha(float alpha) { color.a = alpha; }
  // The nearest canvas on this object or above it; null outside a canvas.
  Canvas* canvas() const;
  // Whether a point (canvas units) counts as a hit; the whole rectangle by default.
  virtual bool IsRaycastLocationValid(Vec2 /*point*/) const { return true; }

  // The rect transform of the object, or null.
  RectTransform* rectTransform() const;
  // The object's rectangle in its own space (the pivot at the origin), canvas units.
  Rect rect() const;
  // The rectangle the mesh is built on; headless there is no pixel snapping, so rect().
  Rect GetPixelAdjustedRect() const { return rect(); }

  void SetVerticesDirty() { verticesDirty_ = true; }
  void SetMaterialDirty() { materialDirty_ = true; }
  void SetLayoutDirty() { layoutDirty_ = true; }
  void SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
  }
  bool verticesDirty() const { return verticesDirty_; }
  // Rebuilds what is dirty now, then reports the update complete (also when nothing was
  // dirty). The canvas phase calls it for dirty graphics.
  void Rebuild();
  // The mesh of the last rebuild.
  const VertexHelper& mesh() const { return mesh_; }
  // The material the last rebuild chose.
  Material* materialForRendering() const { return renderMaterial_.Get(); }
  // The material before modifiers: `material`, else the shared default.
  Material* baseMaterial() const;
  static Material& DefaultMaterial();
  // Rebuilds of the mesh so far, for tests that count work.
  int meshRebuilds() const { return meshRebuilds_; }

  // The canvas phase: rebuilds every active graphic that is dirty.
  static void RebuildDirtyGraphics();

 protected:
  Graphic() = default;
  // Builds the graphic's own mesh; the default is one quad over the rectangle with UV
  // 0..1 in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& mesh);
  // Whether inputs of the mesh that no dirty flag tracks have changed (a text's words).
  virtual bool MeshInputsChanged() const { return false; }
  bool NeedsRebuild() const { return verticesDirty_ || materialDirty_ || layoutDirty_ || MeshInputsChanged(); }
  // After each rebuild.
  virtual void GraphicUpdateComplete() {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  VertexHelper mesh_;
  Ref<Material> renderMaterial_;
  bool verticesDirty_ = true;
  bool materialDirty_ = true;
  bool layoutDirty_ = true;
  bool listed_ = false;
  int meshRebuilds_ = 0;
};

// Binds Engine.UI.Graphic.
void BindGraphic(lua::State& lua);

}  // namespace kestrin::engine
