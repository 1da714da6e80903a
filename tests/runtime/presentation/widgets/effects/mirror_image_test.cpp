/*
 * Checks how a mirroring component rewrites an image's mesh, and the vertex helpers it builds on.
 * For simple images the picture is squeezed into one half or quarter of the rectangle and
 * reflected copies fill the rest; for tiled images with a picture the positions stay and the UVs
 * of every second tile are reflected. Most tests create an image with the mirror attached, set its
 * mode, rebuild and compare the resulting triangle list, where six vertices make one quad. Others
 * call the helpers or the mesh hook directly, size the rectangle from the picture, or drive the
 * component from Lua.
 */
#include "runtime/presentation/widgets/effects/mirror_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/bundle_assets.h"
#include "engine/core/transform.h"
#include "runtime/presentation/widgets/effects/mirror_utils.h"
#include "tests/runtime/presentation/widgets/widget_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::Vec2;
using engine::Vec4;

class MirrorImageTest : public testing::WidgetTest {
 protected:
  // The fixture owns what it returns a pointer to. Each object sits behind its own unique_ptr, so
  // pointers handed out earlier stay valid when the vectors grow.
  engine::Sprite* MakeSprite(int w, int h, float pixelsPerUnit) {
    textures_.push_back(std::make_unique<engine::Texture2D>("t", w, h));
    sprites_.push_back(std::make_unique<engine::Sprite>(*textures_.back()));
    sprites_.back()->pixelsPerUnit = pixelsPerUnit;
    return sprites_.back().get();
  }
  // Returns the image without rebuilding it, so a test can still change its type, sprite or colour
  // first. mirror_ is replaced by each call and belongs to the latest image.
  engine::Image* MirroredImage(MirrorType type, bool flip, Vec2 size = {100, 100}, Vec2 pivot = {0.5f, 0.5f}) {
    engine::GameObject* object = UIObject("mirrored", size);
    object->GetComponent<engine::RectTransform>()->pivot = pivot;
    auto* image = object->AddComponent<engine::Image>();
    mirror_ = object->AddComponent<MirrorImage>();
    mirror_->_mirrorType = type;
    mirror_->_bFlip = flip;
    return image;
  }
  // The bounding box (xMin, yMin, xMax, yMax) of each six vertices (one quad's two
  // triangles) of the last rebuild.
  static std::vector<Vec4> QuadBoxes(const engine::Graphic& g) {
    std::vector<Vec4> boxes;
    const auto& vertices = g.mesh().vertices();
    // A trailing group of fewer than six vertices is left out, and an empty mesh gives no boxes;
    // tests that depend on the exact size check the vertex count as well.
    for (size_t i = 0; i + 6 <= vertices.size(); i += 6) {
      Vec4 box{vertices[i].position.x, vertices[i].position.y, vertices[i].position.x, vertices[i].position.y};
      for (size_t k = i; k < i + 6; ++k) {
        box.x = std::min(box.x, vertices[k].position.x);
        box.y = std::min(box.y, vertices[k].position.y);
        box.z = std::max(box.z, vertices[k].position.x);
        box.w = std::max(box.w, vertices[k].position.y);
      }
      boxes.push_back(box);
    }
    return boxes;
  }
  // (x, y, u, v) of each vertex of the last rebuild.
  static std::vector<Vec4> Corners(const engine::Graphic& g) {
    std::vector<Vec4> out;
    for (const auto& v : g.mesh().vertices()) out.push_back({v.position.x, v.position.y, v.uv0.x, v.uv0.y});
    return out;
  }

  MirrorImage* mirror_ = nullptr;

 private:
  // Declared before the sprites so that it is destroyed after them, members being destroyed in
  // reverse order.
  std::vector<std::unique_ptr<engine::Texture2D>> textures_;
  std::vector<std::unique_ptr<engine::Sprite>> sprites_;
};

TEST_F(MirrorImageTest, SimpleImageKeepsItsPictureInOnePartAndMirrorsItIntoTheRest) {
  struct Case {
    MirrorType type;
    bool flip;
    Vec2 size, pivot;
    std::vector<Vec4> boxes;  // the kept quad first, then its mirrored copies
  };
  // Without flip the kept part is the left half, the top half or the top-left quarter; flip
  // chooses the opposite one. The split lies at the rectangle's centre whatever the pivot: with
  // the pivot in the corner the rectangle spans 0 to 100 and is divided at 50.
  const Vec2 centred{0.5f, 0.5f}, corner{0, 0}, square{100, 100};
  const Case cases[] = {
      {MirrorType::Horizontal, false, square, centred, {{-50, -50, 0, 50}, {0, -50, 50, 50}}},
      {MirrorType::Horizontal, true, square, centred, {{0, -50, 50, 50}, {-50, -50, 0, 50}}},
      {MirrorType::Vertical, false, square, centred, {{-50, 0, 50, 50}, {-50, -50, 50, 0}}},
      {MirrorType::Vertical, true, square, centred, {{-50, -50, 50, 0}, {-50, 0, 50, 50}}},
      {MirrorType::All, false, square, centred, {{-50, 0, 0, 50}, {0, 0, 50, 50}, {-50, -50, 0, 0}, {0, -50, 50, 0}}},
      {MirrorType::All, true, square, centred, {{0, -50, 50, 0}, {-50, -50, 0, 0}, {0, 0, 50, 50}, {-50, 0, 0, 50}}},
      {MirrorType::Horizontal, false, square, corner, {{0, 0, 50, 100}, {50, 0, 100, 100}}},
      {MirrorType::Vertical, false, square, corner, {{0, 50, 100, 100}, {0, 0, 100, 50}}},
      // A value outside the enumeration neither squeezes nor mirrors.
      {static_cast<MirrorType>(7), false, square, centred, {{-50, -50, 50, 50}}},
      // A picture of no height is two degenerate triangles, dropped before mirroring.
      {MirrorType::Horizontal, false, {100, 0}, centred, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " flip " << c.flip << " pivot "
                                      << c.pivot.x << " height " << c.size.y);
    engine::Image* image = MirroredImage(c.type, c.flip, c.size, c.pivot);
    image->Rebuild();
    // The mirrored mesh is a plain triangle list in which no vertex is shared, hence six vertices
    // a quad and as many indices as vertices. All gives four quads and 24 vertices; the picture of
    // no height gives zero of both.
    EXPECT_EQ(image->mesh().currentVertCount(), static_cast<int>(6 * c.boxes.size()));
    EXPECT_EQ(image->mesh().currentIndexCount(), image->mesh().currentVertCount());
    EXPECT_EQ(QuadBoxes(*image), c.boxes);
  }
}

TEST_F(MirrorImageTest, HorizontalCopyKeepsEveryAttributeButX) {
  engine::Image* image = MirroredImage(MirrorType::Horizontal, false);
  // A colour other than white shows that the copies carry the vertex colour along.
  image->color = {1, 0, 0, 1};
  image->Rebuild();
  // The copies follow in the same vertex order with x' = xMin + xMax - x, here simply -x. Their
  // UVs are unchanged, so u runs from 1 at the centre back to 0 at the right edge, and that is
  // what makes the picture appear reflected.
  EXPECT_EQ(Corners(*image), (std::vector<Vec4>{{-50, -50, 0, 0},
                                                {-50, 50, 0, 1},
                                                {0, 50, 1, 1},
                                                {0, 50, 1, 1},
                                                {0, -50, 1, 0},
                                                {-50, -50, 0, 0},
                                                {50, -50, 0, 0},
                                                {50, 50, 0, 1},
                                                {0, 50, 1, 1},
                                                {0, 50, 1, 1},
                                                {0, -50, 1, 0},
                                                {50, -50, 0, 0}}));
  for (const auto& v : image->mesh().vertices()) EXPECT_EQ(v.color, (engine::Color32{255, 0, 0, 255}));
  // Rebuilding again starts from the image's own mesh, not from the mirrored one.
  image->SetVerticesDirty();
  // Mirroring the already mirrored twelve vertices would give 24.
  image->Rebuild();
  EXPECT_EQ(image->mesh().currentVertCount(), 12);
}

TEST_F(MirrorImageTest, DegenerateTrianglesAreReplacedByTheLastOne) {
  // Each letter is a triangle: upper case has an area, "d" has two equal corners, "n" two
  // corners 1e-6 apart (counted equal), "f" two corners 1e-4 apart (kept).
  auto triangle = [](char label, float base) {
    // At base 10, where the cases place both "n" and "f", adding 1e-6 moves the corner by one
    // float step, about 9.5e-7. The two corners of "n" are therefore really different, and it is
    // the tolerance that drops the triangle.
    float gap = label == 'd' ? 0.f : label == 'n' ? 1e-6f : label == 'f' ? 1e-4f : 1.f;
    std::vector<engine::UIVertex> out(3);
    out[0].position = {base, 0, 0};
    out[1].position = {base + gap, 0, 0};
    out[2].position = {base, 1, 0};
    // The label rides in a UV coordinate, which removal must carry along with the vertex, so the
    // surviving triangles can be named and their order read back.
    for (auto& v : out) v.uv0.x = label;
    return out;
  };
  // Removal does not keep the order: in "dAB" the last triangle, B, fills the first slot and the
  // list shrinks to "BA". In "dd" the triangle moved into the slot is degenerate as well, so a
  // moved triangle has to be checked too.
  const std::pair<std::string, std::string> cases[] = {
      {"dAB", "BA"}, {"Ad", "A"}, {"dd", ""}, {"AddB", "AB"}, {"AnB", "AB"}, {"Af", "Af"}, {"", ""},
  };
  for (const auto& [input, kept] : cases) {
    std::vector<engine::UIVertex> list;
    for (size_t i = 0; i < input.size(); ++i) {
      // Each triangle starts 10 units after the previous one, so no two overlap.
      auto t = triangle(input[i], static_cast<float>(i) * 10);
      list.insert(list.end(), t.begin(), t.end());
    }
    MirrorUtils::RemoveInvalidVertex(list);
    std::string labels;
    for (size_t i = 0; i < list.size(); i += 3) labels += static_cast<char>(list[i].uv0.x);
    EXPECT_EQ(list.size(), 3 * kept.size()) << input;
    EXPECT_EQ(labels, kept) << input;
  }
}

TEST_F(MirrorImageTest, AllMirrorsTheHorizontalCopiesVerticallyToo) {
  std::vector<engine::UIVertex> list(3);
  // The common z of 7 lies off the plane, to show that mirroring leaves depth alone.
  list[0].position = {1, 2, 7};
  list[1].position = {3, 2, 7};
  list[2].position = {1, 4, 7};
  // The horizontal pass maps x to 10 - x and doubles three vertices to six; the vertical pass then
  // maps y to 10 - y for all six, making twelve. The first vertex (1, 2) thus yields (9, 2), then
  // (1, 8), and from the horizontal copy (9, 8).
  MirrorUtils::MirrorVertex({0, 0, 10, 10}, list, MirrorType::All);
  std::vector<engine::Vec3> positions;
  for (const auto& v : list) positions.push_back(v.position);
  EXPECT_EQ(positions, (std::vector<engine::Vec3>{{1, 2, 7},
                                                  {3, 2, 7},
                                                  {1, 4, 7},
                                                  {9, 2, 7},
                                                  {7, 2, 7},
                                                  {9, 4, 7},
                                                  {1, 8, 7},
                                                  {3, 8, 7},
                                                  {1, 6, 7},
                                                  {9, 8, 7},
                                                  {7, 8, 7},
                                                  {9, 6, 7}}));
}

TEST_F(MirrorImageTest, TiledImageMirrorsEverySecondTileUvAndKeepsPositions) {
  // A 200 x 100 rectangle of 50 x 50 tiles: four columns, two rows, each tile drawn with
  // the picture's outer UV (0.25, 0.5)-(0.75, 1).
  const Vec4 outer{0.25f, 0.5f, 0.75f, 1};
  struct Case {
    MirrorType type;
    bool alongX, alongY;
  };
  const Case cases[] = {
      {MirrorType::Horizontal, true, false}, {MirrorType::Vertical, false, true}, {MirrorType::All, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // flip is on, yet the first column and the first row are expected to keep their UVs: it does
    // not change which tiles are mirrored.
    engine::Image* image = MirroredImage(c.type, true, {200, 100});
    image->type = engine::ImageType::Tiled;
    // One pixel per unit makes the picture 50 x 50 units, the same as the tiles laid out below.
    engine::Sprite* picture = MakeSprite(50, 50, 1);
    picture->outerUV = outer;
    // The sprite has to be there before ModifyMesh runs, because a tiled image without a picture
    // is mirrored as a simple one.
    image->SetSprite(picture);
    engine::VertexHelper tiles;
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 4; ++col)
        tiles.AddQuad({-100.f + 50 * col, -50.f + 50 * row}, {-50.f + 50 * col, 0.f + 50 * row}, {outer.x, outer.y},
                      {outer.z, outer.w}, {});
    // The mesh hook is called directly on hand-built quads, which fixes the tile order the checks
    // index by, without depending on how the image lays out its tiles.
    mirror_->ModifyMesh(tiles);
    // Eight tiles of six vertices; no copies are added in this mode.
    ASSERT_EQ(tiles.currentVertCount(), 48);
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 4; ++col) {
        // Tiles keep their order and each begins with its bottom-left vertex, so six times the
        // tile number finds it.
        const engine::UIVertex& bottomLeft = tiles.PopulateUIVertex((row * 4 + col) * 6);
        EXPECT_EQ(bottomLeft.position, (engine::Vec3{-100.f + 50 * col, -50.f + 50 * row, 0})) << col << "," << row;
        // Reflection stays inside the outer UV rectangle: u becomes 0.25 + 0.75 - 0.25 = 0.75 and
        // v becomes 0.5 + 1 - 0.5 = 1. With All, the tile in column 3 of row 1 gets both.
        Vec4 expected{c.alongX && col % 2 == 1 ? 0.75f : 0.25f, c.alongY && row % 2 == 1 ? 1.f : 0.5f, 0, 0};
        EXPECT_EQ(bottomLeft.uv0, expected) << col << "," << row;
      }
  }
}

TEST_F(MirrorImageTest, FilledSlicedAndPicturelessTiledImagesAreMirroredAsSimple) {
  for (engine::ImageType type : {engine::ImageType::Filled, engine::ImageType::Tiled, engine::ImageType::Sliced}) {
    // No sprite is set, so all three types run without a picture and must give the same two halves
    // as a simple image.
    engine::Image* image = MirroredImage(MirrorType::Horizontal, false);
    image->type = type;
    image->Rebuild();
    EXPECT_EQ(QuadBoxes(*image), (std::vector<Vec4>{{-50, -50, 0, 50}, {0, -50, 50, 50}})) << ImageTypeName(type);
  }
}

TEST_F(MirrorImageTest, NativeSizeDoublesThePictureAlongEachMirroredAxis) {
  // The picture of 100 x 50 pixels at 100 pixels per unit measures 1 x 0.5 units, and each
  // mirrored axis is doubled: All gives 2 x 1. A value outside the enumeration gives a size of
  // zero.
  const std::pair<MirrorType, Vec2> cases[] = {{MirrorType::Horizontal, {2, 0.5f}},
                                               {MirrorType::Vertical, {1, 1}},
                                               {MirrorType::All, {2, 1}},
                                               {static_cast<MirrorType>(7), {0, 0}}};
  for (const auto& [type, size] : cases) {
    engine::Image* image = MirroredImage(type, false);
    auto* rt = image->rectTransform();
    rt->anchorMin = {0.2f, 0.3f};
    rt->anchorMax = {0.8f, 0.9f};
    image->SetSprite(MakeSprite(100, 50, 100));
    // Clears the dirty state first, so the dirty flag checked below has to come from
    // SetNativeSize.
    image->Rebuild();
    mirror_->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta, size) << static_cast<int>(type);
    // The anchors start apart and must end together, anchorMax taking the value of anchorMin.
    EXPECT_EQ(rt->anchorMax, (Vec2{0.2f, 0.3f}));
    EXPECT_TRUE(image->verticesDirty());
  }
  // Without a picture there is nothing to measure, so the size stays as it was.
  engine::Image* bare = MirroredImage(MirrorType::All, false, {30, 40});
  mirror_->SetNativeSize();
  EXPECT_EQ(bare->rectTransform()->sizeDelta, (Vec2{30, 40}));
}

TEST_F(MirrorImageTest, OnAGraphicThatIsNotAnImageTheMeshStaysAndAnErrorSaysSo) {
  engine::GameObject* object = UIObject("label");
  auto* text = object->AddComponent<engine::Text>();
  text->Rebuild();
  // A copy taken before the mirror is attached, so the later rebuild cannot change the vertices it
  // is compared with.
  std::vector<engine::UIVertex> before = text->mesh().vertices();
  auto* mirror = object->AddComponent<MirrorImage>();
  text->Rebuild();
  EXPECT_EQ(text->mesh().vertices(), before);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "MirrorImage.ModifyMesh: label has no Image"));
  mirror->SetNativeSize();
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "MirrorImage.SetNativeSize: label has no Image"));
}

TEST_F(MirrorImageTest, LuaSetsTheModeAndSizesTheImage) {
  engine::Image* image = MirroredImage(MirrorType::Horizontal, false);
  image->SetSprite(MakeSprite(100, 50, 100));
  Lua().Env()->Globals().RawSet(std::string("mirror"), static_cast<engine::Object*>(mirror_));
  // The mode must be set before SetNativeSize, which sizes by the mode in force at the call: the
  // Horizontal mode set at creation would give 2 x 0.5 instead of 2 x 1.
  Lua("mirror._mirrorType = MirrorType.All mirror._bFlip = true mirror:SetNativeSize()");
  EXPECT_EQ(mirror_->_mirrorType, MirrorType::All);
  EXPECT_TRUE(mirror_->_bFlip);
  EXPECT_EQ(image->rectTransform()->sizeDelta, (Vec2{2, 1}));
}

}  // namespace
}  // namespace kestrin::runtime
