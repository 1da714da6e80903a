/*
 * Keeps the mesh and material of UI graphics up to date. Enabling a graphic marks it dirty and
 * enters it in one shared list; RebuildDirtyGraphics walks that list and calls Rebuild on those
 * that need it. Rebuild passes the mesh through the object's mesh effects and the material through
 * its modifiers, then stores both for rendering.
 */
#include "engine/ui/graphic.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mesh_effect.h"
#include "engine/ui/rect_layout.h"

namespace kestrin::engine {

namespace {
constexpr auto kGraphicFields = [](auto& fields) {
  fields.Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Field("material", &Graphic::material);
};

// The graphics that were enabled, for the canvas phase; destroyed ones read as null.
std::vector<Ref<Graphic>>& Listed() {
  static std::vector<Ref<Graphic>> listed;
  return listed;
}
}  // namespace

const TypeInfo& Graphic::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Graphic>("Engine.UI.Graphic", kGraphicFields);
  return type;
}

Canvas* Graphic::canvas() const {
  for (GameObject* object = gameObject(); object; object = object->parent())
    if (auto* found = object->GetComponent<Canvas>()) return found;
  return nullptr;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Rect Graphic::rect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Vec2 size = RectSize(*gameObject(), CanvasSizeOf(*gameObject()));
  // The origin is the pivot, so a 200x100 rectangle with pivot (0.5, 0.5) gives x -100, y -50,
  // width 200, height 100.
  return {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
}

Material& Graphic::DefaultMaterial() {
  static Material material("Default UI Material");
  return material;
}

Material* Graphic::baseMaterial() const {
  Material* own = material.Get();
  return own ? own : &DefaultMaterial();
}

void Graphic::OnPopulateMesh(VertexHelper& out) {
  Rect r = GetPixelAdjustedRect();
  out.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, Color32::From(color));
}

void Graphic::Rebuild() {
  if (verticesDirty_ || layoutDirty_ || MeshInputsChanged()) {
    // Cleared before the mesh is built, so that a flag set during the build survives and leads to
    // another rebuild.
    verticesDirty_ = layoutDirty_ = false;
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    // Effects run in component order, each on the vertices the one before it left, so reordering
    // components can change the mesh.
    for (const auto& component : gameObject()->components())
      if (auto* effect = dynamic_cast<BaseMeshEffect*>(component.get()); effect && effect->isActiveAndEnabled())
        effect->ModifyMesh(mesh_);
    ++meshRebuilds_;
  }
  if (materialDirty_) {
    materialDirty_ = false;
    Material* chosen = baseMaterial();
    // Modifiers form a chain: each receives the material chosen so far, and the last one's answer
    // is kept. A modifier that is not a Behaviour has no enabled state and always takes part.
    for (const auto& component : gameObject()->components()) {
      auto* modifier = dynamic_cast<IMaterialModifier*>(component.get());
      auto* behaviour = dynamic_cast<Behaviour*>(component.get());
      if (modifier && (!behaviour || behaviour->isActiveAndEnabled())) chosen = modifier->GetModifiedMaterial(chosen);
    }
    renderMaterial_ = chosen;
  }
  GraphicUpdateComplete();
}

void Graphic::OnEnable() {
  SetAllDirty();
  // The flag keeps a graphic that is disabled and enabled again from being listed twice.
  if (!listed_) {
    listed_ = true;
    Listed().emplace_back(this);
  }
}

// The list entry stays; RebuildDirtyGraphics passes over inactive graphics, and OnEnable marks
// everything dirty again.
void Graphic::OnDisable() {}

void Graphic::RebuildDirtyGraphics() {
  auto& listed = Listed();
  std::erase_if(listed, [](const Ref<Graphic>& g) { return !g; });
  // A rebuild may enable other graphics: walk a copy.
  std::vector<Ref<Graphic>> pass = listed;
  for (const Ref<Graphic>& ref : pass) {
    Graphic* g = ref.Get();
    // Checked at its turn, since an earlier rebuild in this pass may have destroyed, disabled or
    // dirtied this graphic. One enabled during the pass waits for the next call unless it was
    // already listed.
    if (g && g->isActiveAndEnabled() && g->NeedsRebuild()) g->Rebuild();
  }
}

void BindGraphic(lua::State& lua) {
  lua::Class<Graphic>(lua, "Engine.UI.Graphic")
      .Base<Behaviour>()
      .Fields(kGraphicFields)
      .Property("alpha", &Graphic::alpha, &Graphic::SetAlpha)
      .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
      .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
      .Method("SetAllDirty", &Graphic::SetAllDirty);
}

}  // namespace kestrin::engine
