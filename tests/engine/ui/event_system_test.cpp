/*
 * Checks how a screen point is turned into a hit object and then into a button click, with
 * rectangles, sorting and scaling as the parts that decide it. The fixture fixes the screen at
 * 1000 by 500, and its helpers place buttons relative to their parent's centre, so a button at {0,
 * 0} is hit at {500, 250}. PointerTarget reports the object in front, while Click goes on from
 * that object to a button on it or above it in the hierarchy. The last test covers the 2D physics
 * ray, which picks by layer mask and distance instead.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

class EventSystemTest : public testing::EngineTest {
 protected:
  EventSystemTest() { engine().application().SetScreenSize(1000, 500); }

  GameObject* MakeCanvas(const char* name, int order) {
    GameObject* canvas = world().CreateObject(name);
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->sortingOrder = order;
    canvas->AddComponent<GraphicRaycaster>();
    return canvas;
  }
  // A button image of `size` at `position` from the parent's centre.
  GameObject* MakeButton(GameObject* parent, const char* name, Vec2 position, Vec2 size) {
    // Image and Button go on the same object: the image is the graphic to be hit and the button
    // takes the click.
    GameObject* object = world().CreateObject(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    object->AddComponent<Image>();
    object->AddComponent<Button>();
    return object;
  }
};

TEST_F(EventSystemTest, RectanglesFollowAnchorsPivotAndSize) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* panel = world().CreateObject("Panel", canvas);
  auto* rect = panel->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  // With anchors stretched over the parent, sizeDelta is added to the parent's size: 1000 - 100 =
  // 900 and 500 - 100 = 400. The centred pivot splits the rest into margins of 50.
  rect->sizeDelta = {-100, -100};
  EXPECT_EQ(CanvasRect(*panel, {1000, 500}), (Rect{50, 50, 900, 400}));
  GameObject* corner = world().CreateObject("Corner", panel);
  auto* cornerRect = corner->AddComponent<RectTransform>();
  // Both anchors sit on the panel's bottom right corner, at x = 50 + 900 = 950 and y = 50. A pivot
  // of {1, 0} puts the rectangle's own bottom right there, so its left edge is 950 - 20 = 930.
  cornerRect->anchorMin = cornerRect->anchorMax = {1, 0};
  cornerRect->pivot = {1, 0};
  cornerRect->sizeDelta = {20, 10};
  EXPECT_EQ(CanvasRect(*corner, {1000, 500}), (Rect{930, 50, 20, 10}));
}

TEST_F(EventSystemTest, ClickGoesToTheFrontmostButton) {
  GameObject* back = MakeCanvas("Back", 0);
  GameObject* front = MakeCanvas("Front", 5);
  int backClicks = 0, frontClicks = 0;
  MakeButton(back, "BackButton", {0, 0}, {200, 200})->GetComponent<Button>()->onClick.AddListener([&] {
    ++backClicks;
  });
  GameObject* frontButton = MakeButton(front, "FrontButton", {0, 0}, {100, 100});
  frontButton->GetComponent<Button>()->onClick.AddListener([&] { ++frontClicks; });
  // A label over the front button takes the hit; the click reaches the button above it.
  GameObject* label = world().CreateObject("Label", frontButton);
  label->AddComponent<RectTransform>();
  label->AddComponent<Text>()->raycastTarget = true;

  EXPECT_EQ(EventSystem::PointerTarget(world(), {500, 250}), label);
  EXPECT_NE(EventSystem::Click(world(), {500, 250}), nullptr);
  // The point is 80 right of the centre: outside the front button, which reaches 50, but inside
  // the back one, which reaches 100.
  EXPECT_EQ(EventSystem::Click(world(), {580, 250}), back->GetChild(0)->GetComponent<Button>());
  // 400 from the centre is beyond both buttons, so there is no target although the point is on the
  // screen.
  EXPECT_EQ(EventSystem::Click(world(), {900, 250}), nullptr);
  EXPECT_EQ(EventSystem::Click(world(), {1200, 250}), nullptr);  // off the screen
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 1);

  frontButton->GetComponent<Button>()->interactable = false;
  // A button that is not interactable still covers what lies behind it: the click ends there and
  // does not fall through to the back button.
  EXPECT_EQ(EventSystem::Click(world(), {500, 250}), nullptr);
  EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventSystemTest, HitsAreOrderedByLayerOrderAndDepth) {
  GameObject* low = MakeCanvas("Low", 10);
  GameObject* high = MakeCanvas("High", 0);
  // The sorting layer is compared before the order, so C wins with order 0 on layer 1 against
  // order 10 on the default layer. Inside one canvas the later sibling is in front, which puts B
  // before A.
  high->GetComponent<Canvas>()->sortingLayerID = 1;
  MakeButton(low, "A", {0, 0}, {100, 100});
  MakeButton(low, "B", {0, 0}, {100, 100});
  MakeButton(high, "C", {0, 0}, {100, 100});
  std::vector<RaycastResult> results;
  // The second member is the display. The same vector is passed again below and must come back
  // empty, so RaycastAll has to replace old results, not add to them.
  EventSystem::RaycastAll(world(), {{500, 250}, 0}, results);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].gameObject->name(), "C");
  EXPECT_EQ(results[1].gameObject->name(), "B");
  EXPECT_EQ(results[2].gameObject->name(), "A");
  // Another display sees nothing of these canvases.
  EventSystem::RaycastAll(world(), {{500, 250}, 1}, results);
  EXPECT_TRUE(results.empty());
}

TEST_F(EventSystemTest, ScalerFitsTheReferenceResolution) {
  CanvasScaler scaler;
  scaler.referenceResolution = {1366, 768};
  scaler.matchWidthOrHeight = 1;
  // A match of 1 looks at the height alone: 1536 / 768 = 2.
  EXPECT_FLOAT_EQ(scaler.ScaleFactor({1366 * 2, 768 * 2}), 2);
  scaler.matchWidthOrHeight = 0;
  // A match of 0 looks at the width alone: 683 / 1366 = 0.5, and the fourfold height has no
  // effect.
  EXPECT_FLOAT_EQ(scaler.ScaleFactor({683, 768 * 4}), 0.5f);
  // In this mode the reference resolution is left out, so the factor is 1 for a screen half as
  // wide as the reference.
  scaler.uiScaleMode = CanvasScaler::kConstantPixelSize;
  EXPECT_FLOAT_EQ(scaler.ScaleFactor({683, 768}), 1);
}

TEST_F(EventSystemTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
  GameObject* near = world().CreateObject("Near");
  near->transform()->SetPosition({5, 0, 0});
  near->AddComponent<BoxCollider2D>()->size = {2, 2};
  near->SetLayer(8);
  GameObject* far = world().CreateObject("Far");
  far->transform()->SetPosition({10, 0, 0});
  far->AddComponent<BoxCollider2D>()->size = {2, 2};
  far->SetLayer(9);
  // Near's box covers x from 4 to 6 and Far's from 9 to 11. The mask has one bit for each layer
  // number, so 1 << 8 | 1 << 9 admits both and the nearer one is returned.
  EXPECT_EQ(Raycast2D(world(), {0, 0}, {1, 0}, 100, 1 << 8 | 1 << 9).collider->gameObject(), near);
  EXPECT_EQ(Raycast2D(world(), {0, 0}, {1, 0}, 100, 1 << 9).collider->gameObject(), far);
  // A length of 3 ends before Near's front face at x = 4.
  EXPECT_FALSE(Raycast2D(world(), {0, 0}, {1, 0}, 3, 1 << 8));
  // A ray without direction tests its origin alone.
  EXPECT_TRUE(Raycast2D(world(), {10.5f, 0.5f}, {0, 0}, 100, 1 << 9));
  // x = 7 lies in the gap between the boxes, so even -1, with the bits of all layers set, finds
  // nothing.
  EXPECT_FALSE(Raycast2D(world(), {7, 0}, {0, 0}, 100, -1));
}

}  // namespace
}  // namespace kestrin::engine
