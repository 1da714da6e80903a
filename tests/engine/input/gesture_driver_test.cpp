/*
 * Feeds presses, moves, releases and frame steps to a gesture driver and compares the events it
 * raises with an expected sequence. The fixture sets up a camera and a driver and connects a
 * recorder to the driver's signals, so an event becomes a string such as "drag:0", its name and
 * the finger index. Most tests call the driver directly and then empty the record with Take, so a
 * later comparison in the same test starts from nothing. The order of the strings is part of what
 * is checked. The last test bypasses the driver and casts rays straight at the 2D colliders of the
 * world.
 */
#include "engine/input/gesture_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

// A 1000x500 screen seen by a camera of size 5 at the origin: 100 pixels per unit.
class GestureDriverTest : public testing::EngineTest {
 protected:
  GestureDriverTest() {
    engine().application().SetScreenSize(1000, 500);
    GameObject* cameraObject = world().CreateObject("Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    driver = world().CreateObject("Gestures")->AddComponent<GestureDriver>();
    driver->camera = camera;
    auto note = [this](const char* name) {
      // The returned handler holds the name as a bare pointer, which works because the names
      // passed below are string literals.
      return [this, name](Gesture& g) { events.push_back(std::string(name) + ":" + std::to_string(g.fingerIndex)); };
    };
    driver->TouchStart.Connect(note("start"));
    driver->TouchDown.Connect(note("down"));
    driver->TouchUp.Connect(note("up"));
    driver->TouchesStart.Connect(note("touches-start"));
    driver->TouchesUp.Connect(note("touches-up"));
    driver->Pinch.Connect(note("pinch"));
    driver->PinchEnd.Connect(note("pinch-end"));
    driver->DragStart.Connect(note("drag-start"));
    driver->Drag.Connect(note("drag"));
    driver->DragEnd.Connect(note("drag-end"));
    driver->LongTapStart.Connect(note("longtap-start"));
    driver->LongTap.Connect(note("longtap"));
    driver->LongTapEnd.Connect(note("longtap-end"));
    driver->TouchUpOnUI.Connect(note("up-on-ui"));
    driver->TouchOverUI.Connect(note("over-ui"));
    Frame();
  }
  // The proxy is set through a static function and so outlives the driver; clearing it here keeps
  // one test's proxy out of the next test's picking.
  ~GestureDriverTest() override { GestureDriver::SetRaycast2dProxy(nullptr); }

  GameObject* Box(const char* name, Vec3 at) {
    GameObject* object = world().CreateObject(name);
    object->transform()->SetPosition(at);
    object->AddComponent<BoxCollider2D>();
    return object;
  }
  void AddUiButtonAtCentre() {
    GameObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    GameObject* button = world().CreateObject("Button", canvas);
    button->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    button->AddComponent<Image>();
  }
  // Hands out the events recorded so far and leaves the record empty.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  Camera* camera = nullptr;
  GestureDriver* driver = nullptr;
  std::vector<std::string> events;
};

// Moves raise drag events at once, while "down" comes from the frame step, so it lands after both.
// The move to 505 is 5 pixels from the press and raises nothing; the one to 520 starts the drag,
// and 540 is the first plain "drag".
TEST_F(GestureDriverTest, OneFingerDragRaisesItsEventsInOrderAndEndsBeforeTheTouchUp) {
  driver->Press(0, {500, 250});
  driver->Move(0, {505, 250});  // below the drag threshold
  driver->Move(0, {520, 250});
  driver->Move(0, {540, 250});
  Frame();
  driver->Release(0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"start:0", "drag-start:0", "drag:0", "down:0", "drag-end:0", "up:0"}));
  EXPECT_EQ(driver->current(), nullptr);
}

// The long tap starts on the second step, at 0.5 seconds held, after that step's "down"; the third
// step reports it as continuing. The later move of 100 pixels would be far enough for a drag, yet
// raises nothing.
TEST_F(GestureDriverTest, HeldFingerLongTapsAfterItsTimeAndEndsBeforeTheTouchUp) {
  driver->Press(0, {500, 250});
  engine().Step(0.25);
  engine().Step(0.25);
  engine().Step(0.25);
  driver->Move(0, {600, 250});  // no drag once long-tapping
  driver->Release(0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"start:0", "down:0", "down:0", "longtap-start:0", "down:0", "longtap:0",
                                              "longtap-end:0", "up:0"}));
}

// Two-finger events carry finger 0, although finger 1 is the one that moves. Finger 1 also drags
// on its own, and releasing it closes its drag, then the pinch, then the two-finger touch, before
// its own "up".
TEST_F(GestureDriverTest, SecondFingerStartsTwoFingerTouchAndPinchesByDistance) {
  driver->Press(0, {400, 250});
  driver->Press(1, {600, 250});
  driver->Move(1, {650, 250});
  EXPECT_FLOAT_EQ(driver->finger(1)->touchCount, 2);
  driver->Release(1);
  driver->Release(0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"start:0", "start:1", "touches-start:0", "pinch:0", "drag-start:1",
                                              "drag-end:1", "pinch-end:0", "touches-up:0", "up:1", "up:0"}));
}

// Distances go 200, 250, 230, so the changes are +50 and then -20: each is measured from the
// previous distance, not from the one at the start.
TEST_F(GestureDriverTest, PinchReportsTheDistanceChangeInPixels) {
  std::vector<float> changes;
  driver->Pinch.Connect([&](Gesture& g) { changes.push_back(g.deltaPinch); });
  driver->Press(0, {400, 250});
  driver->Press(1, {600, 250});
  driver->Move(1, {650, 250});
  driver->Move(0, {420, 250});
  EXPECT_EQ(changes, (std::vector<float>{50, -20}));
}

// The first touch raises "over-ui" for the press and again for the move, and no ordinary event at
// all. With compatibility off the ordinary start and up return, "up-on-ui" still comes before
// "up", and "over-ui" is gone.
TEST_F(GestureDriverTest, TouchOverUiWithCompatibilityOnGetsOnlyTheUiReports) {
  AddUiButtonAtCentre();
  Frame();
  driver->Press(0, {500, 250});
  driver->Move(0, {530, 250});
  driver->Release(0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"over-ui:0", "over-ui:0", "up-on-ui:0"}));

  driver->uiCompatibility = false;
  driver->Press(0, {500, 250});
  driver->Release(0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"start:0", "up-on-ui:0", "up:0"}));
}

// "near" wins over "far" by depth, 11 units from the camera against 15. "aside" lies closer still
// in z but 3 units to the side, so the finger's ray misses it.
TEST_F(GestureDriverTest, PicksTheNearestColliderUnderTheFingerOrAsksTheProxy) {
  Box("far", {0, 0, 5});
  GameObject* nearBox = Box("near", {0, 0, 1});
  Box("aside", {3, 0, 0});
  Frame();
  driver->Press(0, {500, 250});
  EXPECT_EQ(driver->current()->pickedObject.Get(), nearBox);
  driver->Release(0);

  struct Proxy final : Raycast2dProxy {
    GameObject* answer = nullptr;
    Ray ray;
    int mask = 0;
    GameObject* Raycast(const Ray& r, int layerMask) override {
      ray = r, mask = layerMask;
      return answer;
    }
  };
  auto proxy = std::make_shared<Proxy>();
  // This box is nowhere near the finger, so picking it can only come from the proxy's answer.
  GameObject* chosen = Box("chosen", {-4, 2, 0});
  proxy->answer = chosen;
  GestureDriver::SetRaycast2dProxy(proxy);
  driver->pickableLayers2D = 0x10;
  driver->Press(0, {600, 350});
  EXPECT_EQ(driver->current()->pickedObject.Get(), chosen);
  // The finger is 100 pixels right of and above the centre. A camera of size 5 shows 10 units over
  // 500 pixels, 50 pixels per unit, which gives 2 units on both axes. The ray starts on the near
  // clip plane, not at the camera itself.
  EXPECT_NEAR(proxy->ray.origin.x, 2, 1e-5);
  EXPECT_NEAR(proxy->ray.origin.y, 2, 1e-5);
  EXPECT_FLOAT_EQ(proxy->ray.origin.z, -10 + camera->nearClipPlane);
  EXPECT_EQ(proxy->mask, 0x10);
}

// Disabling forgets the held finger, so the release after enabling again has no press to end and
// raises nothing.
TEST_F(GestureDriverTest, DisablingDropsEveryFingerWithoutEventsAndIgnoresInput) {
  driver->Press(0, {500, 250});
  Take();
  driver->SetEnabled(false);
  EXPECT_EQ(driver->current(), nullptr);
  driver->Press(0, {500, 250});
  driver->Release(0);
  driver->SetEnabled(true);
  driver->Release(0);
  EXPECT_TRUE(Take().empty());
}

// A time scale of 0 stops scaled time, so the 0.1 seconds can only come from unscaled time.
TEST_F(GestureDriverTest, ActionTimeCountsUnscaledSecondsFromThePress) {
  float released = -1;
  driver->TouchUp.Connect([&](Gesture& g) { released = g.actionTime; });
  engine().time().SetTimeScale(0);
  driver->Press(0, {500, 250});
  engine().Step(0.1);
  driver->Release(0);
  EXPECT_FLOAT_EQ(released, 0.1f);
}

// With room for two hits, "a" is dropped although it was created first: the nearest are kept, not
// the first found. Mask 1 admits layer 0 and so leaves out the box on layer 4.
TEST_F(GestureDriverTest, RayIntersectionKeepsTheNearestHitsInDistanceOrderOnTheMaskedLayers) {
  GameObject* a = Box("a", {0, 0, 3});
  GameObject* b = Box("b", {0, 0, 1});
  GameObject* c = Box("c", {0, 0, 2});
  Box("other layer", {0, 0, 0})->SetLayer(4);
  Box("behind", {0, 0, -20});
  RaycastHit2D hits[2];
  Ray ray{{0, 0, -10}, {0, 0, 1}};
  ASSERT_EQ(GetRayIntersectionNonAlloc(world(), ray, 100, hits, 2, 1), 2);
  EXPECT_EQ(hits[0].collider->gameObject(), b);
  EXPECT_EQ(hits[1].collider->gameObject(), c);
  RaycastHit2D all[10];
  // Mask -1 has every bit set, so the box on layer 4 at z 0 comes first, then "b", "c" and "a".
  // The box at z -20 is behind the origin and is not counted.
  ASSERT_EQ(GetRayIntersectionNonAlloc(world(), ray, 100, all, 10, -1), 4);
  EXPECT_EQ(all[3].collider->gameObject(), a);
  EXPECT_EQ(GetRayIntersectionNonAlloc(world(), {{0, 0, -10}, {1, 0, 0}}, 100, all, 10, -1), 0);
}

}  // namespace
}  // namespace kestrin::engine
