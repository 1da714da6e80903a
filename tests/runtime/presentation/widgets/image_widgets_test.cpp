/*
 * Checks the image widgets by the geometry they produce: a slider that crops its picture, an icon
 * that keeps its aspect, a line with a minimum thickness and a polygon that only takes hits. Tests
 * set a value or sprite, rebuild, and compare corner positions and UVs, which come four to a quad
 * from the bottom left, clockwise. A second fixture assembles a segmented progress bar from
 * template children, then follows which children are shown, which of them are reused, and how the
 * current one flashes as time advances.
 */
#include "runtime/presentation/widgets/image/image_widgets.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/bundle_assets.h"
#include "engine/core/engine.h"
#include "engine/render/render_components.h"
#include "engine/ui/canvas.h"
#include "runtime/presentation/widgets/image/segments_progress_bar.h"
#include "tests/runtime/presentation/widgets/widget_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

class ImageWidgetsTest : public testing::WidgetTest {
 protected:
  // The fixture keeps the sprite and its texture alive for the whole test. pixelsPerUnit stays at
  // its default, so a test whose result depends on it sets it itself.
  engine::Sprite* MakeSprite(int w, int h) {
    textures_.push_back(std::make_unique<engine::Texture2D>("t", w, h));
    sprites_.push_back(std::make_unique<engine::Sprite>(*textures_.back()));
    return sprites_.back().get();
  }
  // (x, y, u, v) of each vertex of the last rebuild.
  static std::vector<Vec4> Corners(const engine::Graphic& g) {
    std::vector<Vec4> out;
    for (const auto& v : g.mesh().vertices()) out.push_back({v.position.x, v.position.y, v.uv0.x, v.uv0.y});
    return out;
  }

 private:
  std::vector<std::unique_ptr<engine::Texture2D>> textures_;
  std::vector<std::unique_ptr<engine::Sprite>> sprites_;
};

TEST_F(ImageWidgetsTest, SliderValueIsHeldToTheUnitRangeAndCutsFromTheRight) {
  auto* slider = UIObject("slider", {200, 20})->AddComponent<ImageSlider>();
  slider->SetSprite(MakeSprite(100, 10));
  const std::pair<float, float> values[] = {{-0.5f, 0}, {1.7f, 1}, {0.5f, 0.5f}};
  for (auto [set, stored] : values) {
    slider->SetValue(set);
    EXPECT_EQ(slider->Value(), stored);
  }
  // The stored value was checked above; here the mesh is. A value held to 0 draws no quad at all,
  // not one of zero width.
  slider->SetValue(-0.5f);
  slider->Rebuild();
  EXPECT_EQ(slider->mesh().currentVertCount(), 0);
  slider->SetValue(1.7f);
  slider->Rebuild();
  EXPECT_EQ(Corners(*slider),
            (std::vector<Vec4>{{-100, -10, 0, 0}, {-100, 10, 0, 1}, {100, 10, 1, 1}, {100, -10, 1, 0}}));
  // The right edge moves to -100 + 200 * 0.5 = 0 and its u to 0.5 as well, so the picture is
  // cropped and not squeezed.
  slider->SetValue(0.5f);
  slider->Rebuild();
  EXPECT_EQ(Corners(*slider),
            (std::vector<Vec4>{{-100, -10, 0, 0}, {-100, 10, 0, 1}, {0, 10, 0.5f, 1}, {0, -10, 0.5f, 0}}));
}

TEST_F(ImageWidgetsTest, SlicedFillEndingInTheLeftBorderDrawsPartOfTheLeftColumn) {
  auto* slider = UIObject("slider", {200, 20})->AddComponent<ImageSlider>();
  engine::Sprite* sprite = MakeSprite(100, 20);
  sprite->border = {20, 5, 20, 5};
  // Makes one border pixel one unit, so the left border is 20 units wide on screen.
  sprite->pixelsPerUnit = 1;
  slider->SetSprite(sprite);
  slider->type = engine::ImageType::Sliced;
  slider->SetValue(0.05f);  // e = 200 * 0.05 = 10, inside the 20-wide left border
  slider->Rebuild();
  // All nine quads are emitted with four vertices each, even those the cut leaves without width.
  ASSERT_EQ(slider->mesh().currentVertCount(), 36);
  std::vector<Vec4> c = Corners(*slider);
  // Column 0 (first three quads): x -100 .. -90, u 0 .. 0.1 (half of the border's 0.2).
  EXPECT_EQ(c[0], (Vec4{-100, -10, 0, 0}));
  EXPECT_FLOAT_EQ(c[2].x, -90);
  EXPECT_FLOAT_EQ(c[2].z, 0.1f);
  EXPECT_FLOAT_EQ(c[1].y, -5);  // the bottom border row
  // Columns 1 and 2 have no width.
  for (size_t q = 3; q < 9; ++q) EXPECT_FLOAT_EQ(c[q * 4].x, c[q * 4 + 2].x) << q;
  slider->type = engine::ImageType::Tiled;
  // type is a plain field, so the test marks the vertices dirty itself after changing it.
  slider->SetVerticesDirty();
  slider->Rebuild();
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "ImageSlider Notsupport Type: Tiled"));
  // An unsupported type is reported and still drawn, as a single quad.
  EXPECT_EQ(slider->mesh().currentVertCount(), 4);
}

TEST_F(ImageWidgetsTest, IconFitsItsAspectThenScalesAndMovesByDesignUnits) {
  auto* icon = UIObject("icon", {200, 100})->AddComponent<IconImage>();
  icon->SetIcon(MakeSprite(50, 50), 1, 0, 0);
  icon->Rebuild();
  EXPECT_EQ(Corners(*icon)[0], (Vec4{-50, -50, 0, 0}));  // fitted 100 x 100, centred
  EXPECT_EQ(Corners(*icon)[2], (Vec4{50, 50, 1, 1}));
  // The offset is scaled, not applied as it is: 100 moves the 100-wide icon by 50, taking its left
  // edge from -50 to 0.
  icon->SetIcon(MakeSprite(50, 50), 1, 100, 0);  // half the fitted width to the right
  icon->Rebuild();
  EXPECT_EQ(Corners(*icon)[0], (Vec4{0, -50, 0, 0}));
  // Scale applies after fitting, so the icon becomes 200 x 200 and extends beyond the 100-high
  // rectangle. The offset of the previous call does not linger.
  icon->SetIcon(MakeSprite(50, 50), 2, 0, 0);
  icon->Rebuild();
  EXPECT_EQ(Corners(*icon)[0], (Vec4{-100, -100, 0, 0}));
}

TEST_F(ImageWidgetsTest, LineNeverThinnerThanOneScreenPixelAndPolygonHitsThroughTheCamera) {
  engine::GameObject* cameraObject = world().CreateObject("camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 540;  // one world unit per screen pixel
  engine::GameObject* canvasObject = UIObject("canvas", {1920, 1080});
  canvasObject->AddComponent<engine::Canvas>()->worldCamera = camera;
  // At one unit per pixel a height of 0.2 is less than a pixel, so the line is drawn 1 high while
  // its length stays 100.
  auto* line = UIObject("line", {100, 0.2f}, canvasObject)->AddComponent<LineImage>();
  line->SetSprite(MakeSprite(10, 10));
  line->Rebuild();
  std::vector<Vec4> c = Corners(*line);
  EXPECT_NEAR(c[1].y - c[0].y, 1, 1e-4);
  EXPECT_NEAR(c[2].x - c[1].x, 100, 1e-4);

  engine::GameObject* polygonObject = UIObject("polygon", {100, 100}, canvasObject);
  auto* polygon = polygonObject->AddComponent<UIPolygon>();
  // The slanted side is x + y = 100, so (10, 10) lies inside and (80, 80) outside, although both
  // are within the triangle's bounding box.
  polygonObject->AddComponent<engine::PolygonCollider2D>()->points = {{0, 0}, {100, 0}, {0, 100}};
  // Canvas points are screen pixels here; world (x - 960, y - 540).
  EXPECT_TRUE(polygon->IsRaycastLocationValid({960 + 10, 540 + 10}));
  EXPECT_FALSE(polygon->IsRaycastLocationValid({960 + 80, 540 + 80}));
  polygon->Rebuild();
  EXPECT_EQ(polygon->mesh().currentVertCount(), 0);
  canvasObject->GetComponent<engine::Canvas>()->worldCamera = nullptr;
  // The same point that hit before; without a camera it cannot be placed in the world, and the
  // answer is no hit.
  EXPECT_FALSE(polygon->IsRaycastLocationValid({970, 550}));
}

class SegmentsBarTest : public ImageWidgetsTest {
 protected:
  SegmentsProgressBar* MakeBar() {
    engine::GameObject* root = UIObject("bar", {100, 20});
    // The root stays inactive until the four templates are assigned, so the bar is not activated
    // with its references still empty.
    root->SetActive(false);
    auto* bar = root->AddComponent<SegmentsProgressBar>();
    auto part = [&](const char* name) {
      engine::GameObject* o = UIObject(name, {10, 20}, root);
      o->AddComponent<engine::Image>();
      return o;
    };
    // Created first, which makes it child 0; segments are moved to sibling 1 and so always stay
    // behind it in the child list.
    world().CreateObject("background", root);
    bar->head = part("head");
    bar->tail = part("tail");
    bar->middle = part("middle");
    bar->full = part("full");
    root->SetActive(true);
    return bar;
  }
  // Lists the names of the active children in sibling order, so the result shows order as well as
  // visibility.
  static std::vector<std::string> Shown(const SegmentsProgressBar& bar) {
    std::vector<std::string> out;
    const engine::GameObject* root = bar.gameObject();
    for (size_t i = 0; i < root->childCount(); ++i)
      if (root->GetChild(i)->activeSelf()) out.push_back(root->GetChild(i)->name());
    return out;
  }
};

TEST_F(SegmentsBarTest, SetShowsSegmentsUpToTheCurrentOneAndFlashesIt) {
  SegmentsProgressBar* bar = MakeBar();
  // With a total of 0 or 1 the single "full" piece stands for the whole bar, even when the current
  // value is 0 or beyond the total.
  for (auto [current, total] : {std::pair{0, 0}, std::pair{5, 1}}) {
    bar->Set(current, total);
    EXPECT_EQ(Shown(*bar), (std::vector<std::string>{"background", "full"}));
    EXPECT_EQ(bar->CurrentSegment(), bar->full.Get());
  }
  // Three of five: the head and two copies of the middle. The middle template itself stays hidden,
  // which is why the names end in "(Clone)".
  bar->Set(3, 5);
  // Each shown segment moves to sibling 1, so the last shown comes first.
  EXPECT_EQ(Shown(*bar), (std::vector<std::string>{"background", "middle(Clone)", "middle(Clone)", "head"}));
  ASSERT_NE(bar->CurrentSegment(), nullptr);
  EXPECT_EQ(bar->CurrentSegment()->GetSiblingIndex(), 1u);
  // A width of 100 shared by five segments is 20 each, so the third starts at 2 * 20 = 40.
  EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(bar->CurrentSegment()->transform())->anchoredPosition.x, 40);
  EXPECT_TRUE(engine().tweens().IsTweening(bar->flashTweenId()));
  size_t children = bar->gameObject()->childCount();
  // 7 is held to the total of 5, so the bar ends in the tail, with three middles between it and
  // the head.
  bar->Set(7, 5);
  EXPECT_EQ(bar->CurrentSegment(), bar->tail.Get());
  EXPECT_EQ(bar->gameObject()->childCount(), children + 1);  // two copies reused, one more made
  // Fewer segments are needed now, yet the child count stays: spare copies are hidden and kept for
  // later.
  bar->Set(2, 5);
  EXPECT_EQ(bar->gameObject()->childCount(), children + 1);
  bar->disableFlash = true;
  bar->Set(2, 5);
  EXPECT_EQ(Shown(*bar), (std::vector<std::string>{"background"}));
  EXPECT_EQ(bar->CurrentSegment(), nullptr);
}

TEST_F(SegmentsBarTest, AutoWidthGrowsWithTheCountAndTheFlashLoopsBackAndForth) {
  SegmentsProgressBar* bar = MakeBar();
  // Set before the call to Set, which is where the width is worked out: it grows from 100 to 180,
  // and 180 / 5 gives 36 a segment.
  bar->autoWidth = true;
  bar->Set(1, 5);
  EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(bar->transform())->sizeDelta.x, 180);
  EXPECT_FLOAT_EQ(bar->segmentWidth(), 36);
  auto* image = bar->head->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(image->alpha(), 0.8f);
  Frame(21);  // 0.35 s: at the low end
  EXPECT_NEAR(image->alpha(), 0.2f, 0.01f);
  // Another 0.35 s brings the alpha back up, so a full cycle takes 0.7 s.
  Frame(21);
  EXPECT_NEAR(image->alpha(), 0.8f, 0.05f);
  // Disabling must both end the tween and restore full alpha; otherwise the segment would stay at
  // whatever alpha the flash had reached.
  bar->SetEnabled(false);
  EXPECT_EQ(image->alpha(), 1);
  // The id is spelt out here, which ties the test to its form: the prefix followed by the instance
  // ID, so that two bars do not share a tween.
  EXPECT_FALSE(engine().tweens().IsTweening("SegmentsProgressBar_" + std::to_string(bar->GetInstanceID())));
}

}  // namespace
}  // namespace kestrin::runtime
