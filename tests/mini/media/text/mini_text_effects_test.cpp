// The text mesh effects against exact vertices: letter spacing by alignment and line,
// the outline's growth and texture rectangles, the arc and the gradient.
#include "mini_runtime/media/text/mini_text_effects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/bundle_assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::mini {
namespace {

using engine::Color32;
using engine::TextAnchor;
using engine::Vec3;
using engine::VertexHelper;

// `count` glyph quads 5 wide and 10 high, character k at x = 10k (one row).
VertexHelper Quads(int count) {
  // Character k owns vertices 4k to 4k + 3, in the order bottom-left, top-left, top-right,
  // bottom-right. The tests index the mesh on that basis.
  VertexHelper mesh;
  for (int k = 0; k < count; ++k)
    mesh.AddQuad({10.f * static_cast<float>(k), 0}, {10.f * static_cast<float>(k) + 5, 10}, {0, 0}, {1, 1}, {});
  return mesh;
}

// Feeds hand-made meshes to ModifyMesh() and compares vertices, so most results do not depend on
// how the text itself lays out its glyphs.
class MiniTextEffectsTest : public testing::EngineTest {
 protected:
  // A text of `value` under a canvas, with the effect T beside it.
  template <class T>
  T* TextWith(const std::string& value, TextAnchor anchor = TextAnchor::UpperLeft) {
    // Every call builds its own canvas and text, and the two members below then point to the
    // latest ones.
    engine::GameObject* canvas = engine::GameObject::Create("canvas");
    canvasComponent = canvas->AddComponent<engine::Canvas>();
    engine::GameObject* object = engine::GameObject::Create("text");
    object->SetParent(canvas, false);
    object->AddComponent<engine::RectTransform>();
    text = object->AddComponent<engine::Text>();
    text->text = value;
    text->alignment = anchor;
    return object->AddComponent<T>();
  }
  engine::Text* text = nullptr;
  engine::Canvas* canvasComponent = nullptr;
};

TEST_F(MiniTextEffectsTest, SpacingMovesEachCharacterByItsPlaceOnItsLine) {
  // Lines "ab", "abc", "wxyz" count 3, 4 and 4 characters (line feeds included but on the
  // last line): charCount 17, 23 and 29, so the centre's half step is taken on 1 and 3.
  const std::string threeLines = "ab\nabc\nwxyz";
  struct Case {
    TextAnchor anchor;
    std::string text;
    // One entry per character, line feeds included. Right-aligned "ab" and its line feed get -1, 0
    // and 1, so the last visible letter stays in place; the last line has no line feed and
    // therefore ends on 0.
    std::vector<float> shifts;  // per quad
  } cases[] = {
      {TextAnchor::MiddleLeft, "abc", {0, 1, 2}},
      {TextAnchor::UpperCenter, threeLines, {-0.5f, 0.5f, 1.5f, -1, 0, 1, 2, -1.5f, -0.5f, 0.5f, 1.5f}},
      {TextAnchor::LowerRight, threeLines, {-1, 0, 1, -2, -1, 0, 1, -3, -2, -1, 0}},
      {TextAnchor::MiddleCenter, "abc", {-1.5f, -0.5f, 0.5f}},  // one line: both rules
  };
  for (const Case& c : cases) {
    auto* effect = TextWith<MiniTextEffectSpacing>(c.text, c.anchor);
    const int count = static_cast<int>(c.shifts.size());
    // The second mesh stays untouched as the reference for the shifts.
    VertexHelper mesh = Quads(count), before = Quads(count);
    effect->ModifyMesh(mesh);
    for (int v = 0; v < mesh.currentVertCount(); ++v) {
      // Four vertices make one quad, so v / 4 is the character's index.
      const float shift = c.shifts[static_cast<size_t>(v / 4)];
      // The exact comparison holds because the positions are small multiples of one half, which a
      // float represents exactly.
      EXPECT_EQ(mesh.PopulateUIVertex(v).position.x, before.PopulateUIVertex(v).position.x + shift)
          << c.text << " anchor " << static_cast<int>(c.anchor) << " vertex " << v;
      EXPECT_EQ(mesh.PopulateUIVertex(v).position.y, before.PopulateUIVertex(v).position.y);
    }
  }
}

TEST_F(MiniTextEffectsTest, SpacingSkipsWhatTheMeshLacksAndNeedsAText) {
  auto* effect = TextWith<MiniTextEffectSpacing>("<b>abc</b>");
  VertexHelper mesh = Quads(3);  // the tags count, the mesh has the three letters only
  effect->ModifyMesh(mesh);
  // Vertex 8 is the first of quad 2, which starts at x = 20 and moves by two steps of 1. The
  // characters counted beyond the three quads are skipped.
  EXPECT_EQ(mesh.PopulateUIVertex(8).position.x, 22);

  engine::GameObject* bare = engine::GameObject::Create("bare");
  auto* lonely = bare->AddComponent<MiniTextEffectSpacing>();
  engine::LogCapture log;
  VertexHelper untouched = Quads(2);
  lonely->ModifyMesh(untouched);
  // Without a Text beside it the effect reports the problem once and leaves the mesh as it was.
  EXPECT_EQ(untouched.vertices(), Quads(2).vertices());
  EXPECT_EQ(log.Count(engine::LogChannel::Error, "Missing Text component"), 1u);
}

TEST_F(MiniTextEffectsTest, OutlineGrowsEachGlyphAndCarriesItsTextureRectangle) {
  // The shader must be registered before the frame that starts the effect, because that is when
  // the effect looks for it.
  engine::Shader::Add(MiniTextEffectOutline::ShaderName);
  auto* effect = TextWith<MiniTextEffectOutline>("a");
  VertexHelper mesh;
  mesh.AddQuad({0, 0}, {10, 20}, {0, 0}, {1, 1}, {});
  effect->OutlineWidth = 2;
  Frame();  // starts the effect
  effect->ModifyMesh(mesh);
  // Two triangles of three vertices: bottom-left, top-left, top-right, then top-right,
  // bottom-right, bottom-left.
  ASSERT_EQ(mesh.currentVertCount(), 6);  // back as a triangle stream
  // Positions grow by the width of 2 on every side, and the texture coordinates grow in
  // proportion: 2 / 10 = 0.2 across and 2 / 20 = 0.1 upwards. So 0 becomes -0.2 and -0.1, and 1
  // becomes 1.2 and 1.1.
  struct Corner {
    Vec3 position;
    engine::Vec4 uv0;
  } expected[] = {
      {{-2, -2, 0}, {-0.2f, -0.1f, 0, 0}}, {{-2, 22, 0}, {-0.2f, 1.1f, 0, 0}}, {{12, 22, 0}, {1.2f, 1.1f, 0, 0}},
      {{12, 22, 0}, {1.2f, 1.1f, 0, 0}},   {{12, -2, 0}, {1.2f, -0.1f, 0, 0}}, {{-2, -2, 0}, {-0.2f, -0.1f, 0, 0}},
  };
  for (int i = 0; i < 6; ++i) {
    const engine::UIVertex& v = mesh.PopulateUIVertex(i);
    EXPECT_EQ(v.position, expected[i].position) << i;
    EXPECT_NEAR(v.uv0.x, expected[i].uv0.x, 1e-6) << i;
    EXPECT_NEAR(v.uv0.y, expected[i].uv0.y, 1e-6) << i;
    // uv1 and uv2 carry the lower and upper corner of the glyph's texture rectangle as it was
    // before growing, the same on all six vertices.
    EXPECT_EQ(v.uv1, (engine::Vec4{0, 0, 0, 0}));
    EXPECT_EQ(v.uv2, (engine::Vec4{1, 1, 0, 0}));
  }
  engine::Material* material = text->material.Get();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader(), MiniTextEffectOutline::ShaderName);
  EXPECT_EQ(material->GetFloat("_OutlineWidth"), 2);
  EXPECT_EQ(material->GetColor("_OutlineColor"), (engine::Color{1, 1, 1, 1}));
  // The canvas has to pass on the two extra texture coordinate channels, or the rectangle would
  // not reach the shader.
  EXPECT_EQ(canvasComponent->additionalShaderChannels,
            engine::Canvas::kChannelTexCoord1 | engine::Canvas::kChannelTexCoord2);
  // The registration is static and would outlive the fixture, so the test takes it back.
  engine::Shader::Remove(MiniTextEffectOutline::ShaderName);
}

TEST_F(MiniTextEffectsTest, OutlineOfWidthZeroAndOfAGlyphWithoutWidthStaysFinite) {
  engine::Shader::Add(MiniTextEffectOutline::ShaderName);
  auto* effect = TextWith<MiniTextEffectOutline>("ab");
  // OutlineWidth is left at its default here, which is the zero width under test.
  Frame();
  VertexHelper mesh;
  mesh.AddQuad({0, 0}, {10, 20}, {0.25f, 0.5f}, {0.75f, 1}, {});
  // Growing the texture coordinates in proportion to a width of 0 would divide by zero.
  mesh.AddQuad({30, 0}, {30, 20}, {0, 0}, {1, 1}, {});  // no width
  std::vector<engine::UIVertex> before;
  // Taken as a triangle stream, since that is the form the effect leaves behind; the two can then
  // be compared index by index.
  mesh.GetUIVertexStream(before);
  effect->ModifyMesh(mesh);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(mesh.PopulateUIVertex(i).position, before[static_cast<size_t>(i)].position);
    EXPECT_EQ(mesh.PopulateUIVertex(i).uv0, before[static_cast<size_t>(i)].uv0);
    EXPECT_EQ(mesh.PopulateUIVertex(i).uv1, (engine::Vec4{0.25f, 0.5f, 0, 0}));
    EXPECT_EQ(mesh.PopulateUIVertex(i).uv2, (engine::Vec4{0.75f, 1, 0, 0}));
  }
  effect->OutlineWidth = 3;
  VertexHelper thin;
  thin.AddQuad({30, 0}, {30, 20}, {0, 0}, {1, 1}, {});
  effect->ModifyMesh(thin);
  for (const engine::UIVertex& v : thin.vertices()) {
    EXPECT_TRUE(std::isfinite(v.uv0.x) && std::isfinite(v.uv0.y));
    // Left and right edge coincide at x = 30, so the test accepts either direction: a vertex ends
    // at 27 or 33.
    EXPECT_EQ(std::fabs(v.position.x - 30), 3);
  }
  engine::Shader::Remove(MiniTextEffectOutline::ShaderName);
}

TEST_F(MiniTextEffectsTest, OutlineWithoutItsShaderKeepsTheMaterialAndTheGlyphs) {
  engine::Shader::Remove(MiniTextEffectOutline::ShaderName);  // as a build without it
  engine::LogCapture log;
  auto* effect = TextWith<MiniTextEffectOutline>("a");
  engine::Material own("own");
  // A material the text already has must survive when the effect cannot make its own.
  text->material = &own;
  effect->OutlineWidth = 2;
  effect->Spacing = 1;
  Frame();
  EXPECT_EQ(text->material.Get(), &own);
  EXPECT_EQ(log.Count(engine::LogChannel::Error, MiniTextEffectOutline::ShaderName), 1u);
  VertexHelper mesh = Quads(2);
  effect->ModifyMesh(mesh);
  EXPECT_EQ(mesh.currentVertCount(), 8);                           // not regrown into a stream
  // Vertex 4 opens the second quad at x = 10 and moves by one step of Spacing, 10 + 1 = 11.
  EXPECT_EQ(mesh.PopulateUIVertex(4).position, (Vec3{11, 0, 0}));  // spacing still applies
}

TEST_F(MiniTextEffectsTest, CurvePlacesCharactersOnTheArc) {
  auto* effect = TextWith<MiniTextEffectCurve>("ab");
  VertexHelper mesh;
  mesh.AddQuad({-5, -5}, {5, 5}, {0, 0}, {1, 1}, {});    // centred on x = 0: stays
  mesh.AddQuad({95, -5}, {105, 5}, {0, 0}, {1, 1}, {});  // one radius along: one radian round
  // Copied before the call, to compare the first character with its flat position.
  VertexHelper flat = mesh;
  effect->ModifyMesh(mesh);
  // A character centred on x = 0 sits at the top of the arc: no turn, and the lift by the radius
  // is cancelled by the lowering.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(mesh.PopulateUIVertex(i).position.x, flat.PopulateUIVertex(i).position.x, 1e-4);
    EXPECT_NEAR(mesh.PopulateUIVertex(i).position.y, flat.PopulateUIVertex(i).position.y, 1e-4);
  }
  // Bottom-left (95, -5) of the quad centred at (100, 0): turned by -1 rad about the
  // centre, the centre moved to 100 (cos, sin)(pi/2 - 1), then lowered by the radius.
  EXPECT_NEAR(mesh.PopulateUIVertex(4).position.x, 77.2383, 1e-3);
  EXPECT_NEAR(mesh.PopulateUIVertex(4).position.y, -44.4638, 1e-3);
  // The moved centre is (84.147, -45.970). The bottom-left corner lies (-6.909, 1.506) from it,
  // and this opposite corner has the same offset with both signs turned.
  EXPECT_NEAR(mesh.PopulateUIVertex(6).position.x, 91.0558, 1e-3);  // top-right (105, 5)
  EXPECT_NEAR(mesh.PopulateUIVertex(6).position.y, -47.4758, 1e-3);

  // Two inputs that must pass through unchanged: a radius of 0 with whole quads, and a usable
  // radius with three vertices, one short of a quad.
  for (int radius : {0, 100}) {
    effect->radius = radius;
    VertexHelper few = radius == 0 ? Quads(2) : VertexHelper();
    if (radius != 0)
      for (int i = 0; i < 3; ++i) few.AddVert({1, 2, 0}, {}, {0, 0});
    VertexHelper same = few;
    effect->ModifyMesh(few);
    EXPECT_EQ(few.vertices(), same.vertices()) << radius;
  }
}

TEST_F(MiniTextEffectsTest, GradientColoursByHeightAndOverwrites) {
  auto* effect = TextWith<MiniTextEffectGradient>("ab");
  effect->bottomColor = {0, 0, 100, 255};
  effect->topColor = {255, 255, 200, 55};
  VertexHelper mesh;
  // The starting colour is unlike both ends of the gradient, so a blend with it instead of an
  // overwrite would show.
  mesh.AddQuad({0, 0}, {5, 10}, {0, 0}, {1, 1}, {1, 2, 3, 4});
  mesh.AddQuad({10, 5}, {15, 10}, {0, 0}, {1, 1}, {1, 2, 3, 4});
  effect->ModifyMesh(mesh);
  EXPECT_EQ(mesh.PopulateUIVertex(0).color, (Color32{0, 0, 100, 255}));      // lowest
  EXPECT_EQ(mesh.PopulateUIVertex(1).color, (Color32{255, 255, 200, 55}));   // highest
  // The mesh spans heights 0 to 10 and this vertex is at 5. Red is half of 255, 127.5 cut to 127;
  // blue is midway from 100 to 200 and alpha midway from 255 to 55.
  EXPECT_EQ(mesh.PopulateUIVertex(4).color, (Color32{127, 127, 150, 155}));  // half way

  VertexHelper level;
  // With a single height there is no span to divide by, and the bottom colour is used throughout.
  level.AddQuad({0, 3}, {5, 3}, {0, 0}, {1, 1}, {1, 2, 3, 4});
  effect->ModifyMesh(level);
  for (const engine::UIVertex& v : level.vertices()) EXPECT_EQ(v.color, (Color32{0, 0, 100, 255}));
}

TEST_F(MiniTextEffectsTest, EffectsRewriteTheTextsOwnMeshOnRebuild) {
  engine::Font font("f");
  auto* effect = TextWith<MiniTextEffectSpacing>("ab", TextAnchor::UpperLeft);
  text->font = &font;
  text->fontSize = 10;
  // Set before the frame, because the text rebuilds its mesh there and the effect runs as part of
  // that.
  effect->Spacing = 3;
  Frame();
  ASSERT_EQ(text->mesh().currentVertCount(), 8);
  // The first character on a left-aligned line has shift 0, so it stays where the text put it.
  EXPECT_EQ(text->mesh().PopulateUIVertex(0).position, (Vec3{-50, 40, 0}));
  EXPECT_EQ(text->mesh().PopulateUIVertex(4).position, (Vec3{-42, 40, 0}));  // -45 + 3
}

}  // namespace
}  // namespace kestrin::mini
