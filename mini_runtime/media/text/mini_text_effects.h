#pragma once
// Mesh effects that rewrite a UI text's quads (four vertices per character, triangles
// 0-1-2 and 2-3-0) each time the text rebuilds its mesh: letter spacing by the text's
// alignment, a shader-drawn outline, an arc, and a vertical colour gradient.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "engine/ui/mesh_effect.h"
#include "engine/ui/vertex_helper.h"

namespace kestrin::engine {
class Canvas;
class Material;
class Text;
}  // namespace kestrin::engine

namespace kestrin::mini {

// What letter spacing reads of a text: its lines, counted in characters, and where they
// lie in the triangle stream (six entries per character).
class MiniTextSpacingLine {
 public:
  MiniTextSpacingLine(int startVertexIndex, int characterCount)
      : StartVertexIndex(startVertexIndex),
        EndVertexIndex(startVertexIndex + 6 * characterCount - 1),
        VertexCount(6 * characterCount) {}
  const int StartVertexIndex;
  const int EndVertexIndex;
  const int VertexCount;
};

enum class HorizontalAligmentType { Left = 0, Center = 1, Right = 2 };

// Moves each character of `text`'s mesh in `mesh` right by `spacing` per character before
// it on its line, keeping the line's left edge, centre or right edge where the text's
// alignment puts it. Every line counts one character more than it has (the line feed)
// except a last line after the first; entries beyond the mesh are skipped.
void ApplyLetterSpacing(engine::VertexHelper& mesh, const engine::Text& text, float spacing);

class MiniTextEffectSpacing final : public engine::BaseMeshEffect {
  KESTRIN_OBJECT(MiniTextEffectSpacing, engine::BaseMeshEffect)

 public:
  float Spacing = 1;

  // Without a text on the object: "Missing Text component" in the engine's error log.
  void ModifyMesh(engine::VertexHelper& mesh) override;

  static void BindLua(engine::lua::State& lua);
};

// Grows every glyph quad by OutlineWidth on each side, its uv0 extended in proportion,
// with the glyph's own texture rectangle in uv1 (minimum) and uv2 (maximum) for the
// outline shader "MiniKestrin/GO/OutlineShader". Its colour and width reach the material
// when the effect starts.
class MiniTextEffectOutline final : public engine::BaseMeshEffect {
  KESTRIN_OBJECT(MiniTextEffectOutline, engine::BaseMeshEffect)

 public:
  static constexpr const char* ShaderName = "MiniKestrin/GO/OutlineShader";

  engine::Color OutlineColor{1, 1, 1, 1};
  int OutlineWidth = 0;
  float Spacing = 0;

  void ModifyMesh(engine::VertexHelper& mesh) override;
  // The letter-spacing stage alone; nothing without a text on the object.
  void ModifyMeshText(engine::VertexHelper& mesh);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Without the shader the text keeps its material, the engine's error log says so once,
  // and the glyphs do not grow: an outline nothing draws would only blur the layout.
  void CreateOutlineMaterial();
  void EnableUVShaderChannels();
  void ApplyOutlineParams();
  void ExpandGlyphQuads(std::vector<engine::UIVertex>& stream) const;

  engine::Ref<engine::Canvas> canvas_;
  std::unique_ptr<engine::Material> material_;
  bool outlined_ = false;
};

// Bends the characters onto a circle of `radius` around (0, -radius): a character at x = 0
// stays, one further out travels `spaceCoff` × x along the arc and turns with it.
class MiniTextEffectCurve final : public engine::BaseMeshEffect {
  KESTRIN_OBJECT(MiniTextEffectCurve, engine::BaseMeshEffect)

 public:
  // 0: off.
  int radius = 100;
  float spaceCoff = 1;

  void ModifyMesh(engine::VertexHelper& mesh) override;

  static void BindLua(engine::lua::State& lua);
};

// Colours every vertex by its height, bottomColor at the lowest, topColor at the highest;
// a text of one height takes bottomColor.
class MiniTextEffectGradient final : public engine::BaseMeshEffect {
  KESTRIN_OBJECT(MiniTextEffectGradient, engine::BaseMeshEffect)

 public:
  engine::Color32 topColor{255, 255, 255, 255};
  engine::Color32 bottomColor{0, 0, 0, 255};

  void ModifyMesh(engine::VertexHelper& mesh) override;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
