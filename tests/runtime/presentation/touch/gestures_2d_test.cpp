/*
 * Plays scripted fingers through engine::GestureDriver into Gestures2D and compares the resulting
 * callbacks, in order, with an expected journal. A press picks a TouchTarget under the pixel
 * through a 2D raycast, or is left to the UI if a graphic covers it; moves and the release then
 * become drag, pinch, click or unselect events. The fixture builds camera, driver and gestures,
 * and records the callbacks as strings that a test collects with Take(). The picking tests call
 * Raycast2dProxy directly, and the last test subscribes from Lua.
 */
#include "runtime/presentation/touch/gestures_2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "runtime/presentation/touch/raycast_2d_proxy.h"
#include "runtime/presentation/touch/touch_target.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A 1000x500 screen over a camera of size 5 at the origin: 50 pixels per world unit,
// the screen centre (500, 250) on world (0, 0).
class Gestures2DTest : public testing::RuntimeTest {
 protected:
  // The gestures object stays inactive until its camera and driver are assigned, because
  // activation is what starts the component. The journal subscribes after that, and one frame runs
  // before a test sends its first touch.
  Gestures2DTest() {
    engine().application().SetScreenSize(1000, 500);
    GameObject* cameraObject = world().CreateObject("SceneCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    driver = world().CreateObject("Driver")->AddComponent<engine::GestureDriver>();
    driver->camera = camera;
    GameObject* holder = world().CreateObject("Gestures");
    holder->SetActive(false);
    gestures = holder->AddComponent<Gestures2D>();
    gestures->sceneCamera = camera;
    gestures->gestureDriver = driver;
    holder->SetActive(true);
    Journal();
    Frame();
  }

  // Callbacks with a target are written as name(object), or name(null) when they got none, so a
  // test can tell "no target" from "no event". The lambdas keep the bare name pointer, so the
  // names must be string literals, and they hold the fixture itself, which has to outlive the
  // subscriptions.
  void Journal() {
    auto target = [this](const char* name) {
      return [this, name](engine::Gesture&, Vec3, TouchTarget* t) {
        events.push_back(std::string(name) + "(" + (t ? t->gameObject()->name() : "null") + ")");
      };
    };
    auto plain = [this](const char* name) { return [this, name](engine::Gesture&, Vec3) { events.push_back(name); }; };
    auto pinch = [this](const char* name) { return [this, name](engine::Gesture&) { events.push_back(name); }; };
    gestures->TouchBeginCustomCallback.Add(target("begin"));
    gestures->TouchEndCustomCallback.Add(plain("end"));
    gestures->SelectedObjCustomCallback.Add(target("selected"));
    gestures->UnselectedObjCustomCallback.Add(target("unselected"));
    gestures->SelectedObjDragBeginCustomCallback.Add(target("drag-begin"));
    gestures->SelectedObjDragCustomCallback.Add(target("drag"));
    gestures->SelectedObjDragEndCustomCallback.Add(target("drag-end"));
    gestures->ClickCustomCallback.Add(target("click"));
    gestures->LongTapEndCustomCallback.Add(target("longtap-end"));
    gestures->InterruptDragCustomCallback.Add([this] { events.push_back("interrupt"); });
    gestures->PinchBeginCustomCallback.Add(pinch("pinch-begin"));
    gestures->PinchCustomCallback.Add(pinch("pinch"));
    gestures->PinchEndCustomCallback.Add(pinch("pinch-end"));
    gestures->CoverUICustomCallback.Add(plain("cover-ui"));
    gestures->EndUICustomCallback.Add(plain("end-ui"));
  }

  // A collider at world (x, y, z) with a TouchTarget unless told otherwise.
  GameObject* Box(const char* name, Vec3 at, bool withTarget = true, GameObject* parent = nullptr) {
    GameObject* object = world().CreateObject(name, parent);
    object->transform()->SetPosition(at);
    object->AddComponent<engine::BoxCollider2D>();
    if (withTarget) object->AddComponent<TouchTarget>();
    return object;
  }
  // A 100x100 image in the middle of the screen, covering pixels 450 to 550 across and 200 to 300
  // up. Touches at (500, 250) land on it, while those at x = 200 or x = 800 miss it. The raycaster
  // on the canvas is what lets the image catch a touch.
  void AddUiAtCentre() {
    GameObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    GameObject* image = world().CreateObject("Panel", canvas);
    image->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    image->AddComponent<engine::Image>();
  }
  // Two moves are needed: the first one turns the touch into a drag and raises drag-begin, the
  // second, 5 px further, gives a plain drag event. The finger stays down, so the caller decides
  // how the drag ends.
  void Drag(Vec2 from, Vec2 to) {
    driver->Press(0, from);
    driver->Move(0, to);
    driver->Move(0, to + Vec2{5, 0});
  }
  // Empties the journal as it hands it over, so the next check sees only newer events.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  engine::GestureDriver* driver = nullptr;
  Gestures2D* gestures = nullptr;
  std::vector<std::string> events;
};

TEST_F(Gestures2DTest, PickTriesHigherZFirstThenSmallerYAndSkipsIgnoredTargets) {
  struct Case {
    const char* name;
    bool ignoreTop;
    const char* picked;
  };
  for (Case c : {Case{"top target wins", false, "top"}, Case{"ignored top falls to the lower y", true, "low"}}) {
    SCOPED_TRACE(c.name);
    // The ray starts at z = -10 and looks towards +z, so "top" at z = 1 is the farthest of the
    // three boxes and still has to win: the order follows z, not the distance along the ray.
    GameObject* top = Box("top", {0, 0.2f, 1});
    Box("high", {0, 0.1f, 0});
    Box("low", {0, -0.1f, 0.00005f});
    top->GetComponent<TouchTarget>()->ignore = c.ignoreTop;
    Raycast2dProxy proxy;
    GameObject* picked = proxy.Raycast({{0, 0, -10}, {0, 0, 1}}, -1);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->name(), c.picked);
    // The next case creates boxes with the same names, so these must be gone at once and not at
    // the end of a frame.
    for (const char* name : {"top", "high", "low"}) world().DestroyImmediate(world().Find(name));
  }
}

TEST_F(Gestures2DTest, PickTakesTheParentsTargetAndStopsAtAnIgnoredOne) {
  GameObject* parent = world().CreateObject("parent");
  parent->AddComponent<TouchTarget>();
  Box("child", {0, 0, 0}, false, parent);
  Raycast2dProxy proxy;
  // The collider sits on the child, but the pick returns the object that carries the target, here
  // its parent.
  EXPECT_EQ(proxy.Raycast({{0, 0, -10}, {0, 0, 1}}, -1), parent);

  GameObject* ignoring = Box("ignoring", {0, 0, 0}, true, parent);
  ignoring->GetComponent<TouchTarget>()->ignore = true;
  // The first child would still lead to the parent's target, so it is removed and only the
  // ignoring box is left under the ray. An ignored target ends the search upwards, which makes the
  // result null although the parent has a usable one.
  world().DestroyImmediate(world().Find("parent/child"));
  EXPECT_EQ(proxy.Raycast({{0, 0, -10}, {0, 0, 1}}, -1), nullptr);
}

TEST_F(Gestures2DTest, TouchOnATargetSelectsItAndClickDependsOnTimeAndDrag) {
  Box("box", {0, 0, 0});
  struct Case {
    const char* name;
    double held;
    bool drag;
    bool click;
  };
  for (Case c :
       {Case{"0.1 s", 0.1, false, true}, Case{"0.15 s", 0.15, false, false}, Case{"dragged", 0.05, true, false}}) {
    SCOPED_TRACE(c.name);
    driver->Press(0, {500, 250});
    if (c.drag) driver->Move(0, {530, 250});
    // Lets the finger rest for the given number of seconds before the release. The time limit is
    // exclusive: 0.1 s clicks and 0.15 s does not. A 30 px move rules the click out even after
    // 0.05 s.
    engine().Step(c.held);
    driver->Release(0);
    std::vector<std::string> got = Take();
    // Selection is the first event of a touch on a target, ahead of the touch-begin event, and the
    // unselect is the last, after a possible click.
    EXPECT_EQ(got.front(), "selected(box)");
    EXPECT_EQ(std::count(got.begin(), got.end(), "click(box)"), c.click ? 1 : 0);
    EXPECT_EQ(got.back(), "unselected(box)");
  }
}

TEST_F(Gestures2DTest, DragTargetsFollowDraggableAndTheLogicRefusal) {
  auto* target = Box("box", {0, 0, 0})->GetComponent<TouchTarget>();
  Drag({500, 250}, {530, 250});
  driver->Release(0);
  std::vector<std::string> got = Take();
  // The first two entries belong to the press, so the drag events start at index 2. The box is
  // selected but not draggable, and the drag callbacks still fire, with null as their target.
  EXPECT_EQ(std::vector<std::string>(got.begin() + 2, got.begin() + 5),
            (std::vector<std::string>{"drag-begin(null)", "drag(null)", "drag-end(null)"}));

  target->draggable = true;
  // Game logic can refuse a drag from inside drag-begin. That event still names the box, and once
  // the flag is set the drag and drag-end events carry null.
  gestures->SelectedObjDragBeginCustomCallback.Add(
      [](engine::Gesture&, Vec3, TouchTarget* t) { t->cantDragByLogicCache = true; });
  Drag({500, 250}, {530, 250});
  driver->Release(0);
  got = Take();
  EXPECT_EQ(std::vector<std::string>(got.begin() + 2, got.begin() + 5),
            (std::vector<std::string>{"drag-begin(box)", "drag(null)", "drag-end(null)"}));
  // The flag is off while a drag runs and has to be on again after the release, as the next test
  // checks from the other side.
  EXPECT_TRUE(driver->uiCompatibility);
}

TEST_F(Gestures2DTest, CancelMidDragInterruptsAndReleasesAndThenNothingElseEnds) {
  Box("box", {0, 0, 0});
  Drag({500, 250}, {530, 250});
  EXPECT_FALSE(driver->uiCompatibility);
  Take();
  // False stands for the return from a pause and must leave a running drag alone; only true
  // cancels it.
  gestures->InterruptByApplicationPause(false);
  EXPECT_TRUE(Take().empty());
  gestures->InterruptByApplicationPause(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"interrupt", "unselected(box)"}));
  EXPECT_TRUE(driver->uiCompatibility);
  // The finger was still down for the driver. Its release reports the plain end, with no drag-end,
  // click or second unselect, because the cancel has already closed those.
  driver->Release(0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"end"}));
}

TEST_F(Gestures2DTest, LocksNestAndAStrayUnlockLeavesTheCounterNegative) {
  gestures->LockTouch();
  gestures->LockTouch();
  EXPECT_FALSE(driver->enabled());
  // Two locks need two unlocks: the driver stays disabled while the counter is above zero, here at
  // 1.
  gestures->UnlockTouch();
  EXPECT_FALSE(driver->enabled());
  gestures->UnlockTouch();
  EXPECT_TRUE(driver->enabled());

  gestures->UnlockTouch();
  // The extra unlock is logged but still counted. The next LockTouch therefore only brings the
  // counter from -1 back to 0, and the driver stays enabled.
  EXPECT_EQ(gestures->LockCounter(), -1);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Plain, "UnlockTouch _lockTouchCounter 小于0 无效。") ||
              log().Contains(engine::LogChannel::Error, "UnlockTouch _lockTouchCounter 小于0 无效。"));
  gestures->LockTouch();
  EXPECT_EQ(gestures->LockCounter(), 0);
  EXPECT_TRUE(driver->enabled());
}

TEST_F(Gestures2DTest, OverUiReportClearsTheTouchCountSoPinchWaitsForTwoNewStarts) {
  AddUiAtCentre();
  Frame();
  driver->Press(0, {500, 250});  // left to the UI
  // Fingers 1 and 2 both miss the panel and would make a pinch by themselves. The finger on the UI
  // resets the count of touches, so moving them starts none.
  driver->Press(1, {800, 250});
  driver->Press(2, {200, 250});
  driver->Move(2, {100, 250});
  driver->Release(1);
  driver->Release(2);
  driver->Release(0);
  std::vector<std::string> got = Take();
  EXPECT_EQ(std::count(got.begin(), got.end(), "pinch-begin"), 0);
  // Finger 0 is the last to lift, and a touch that began on the UI ends with its own event.
  EXPECT_EQ(got.back(), "end-ui");

  // With two new touches outside the panel the count is full again: the first move begins the
  // pinch, the second continues it and lifting one finger ends it.
  driver->Press(0, {200, 250});
  driver->Press(1, {800, 250});
  driver->Move(1, {850, 250});
  driver->Move(1, {900, 250});
  driver->Release(1);
  got = Take();
  EXPECT_EQ(std::vector<std::string>(got.end() - 3, got.end()),
            (std::vector<std::string>{"pinch-begin", "pinch", "pinch-end"}));
}

TEST_F(Gestures2DTest, DragFromUiSelectsWithoutEventAndEndsOnTheUiRelease) {
  AddUiAtCentre();
  // World x = 4 is pixel 700, well away from the panel, so the press cannot pick the box; the
  // selection comes from the call alone.
  auto* target = Box("box", {4, 0, 0})->GetComponent<TouchTarget>();
  target->draggable = true;
  Frame();
  driver->Press(0, {500, 250});
  gestures->SimulateDragBeginFromUI(target);
  EXPECT_EQ(gestures->SelectedObj(), target);
  driver->Release(0);
  // There is no selected event and no begin event, yet the release still raises drag-end and
  // unselected before end-ui.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"cover-ui", "drag-begin(box)", "drag-end(box)", "unselected(box)", "end-ui"}));

  driver->Press(0, {500, 250});
  gestures->SimulateDragBeginFromUI(target);
  // The first call left the box selected, so a second one before the release is reported as an
  // error.
  gestures->SimulateDragBeginFromUI(target);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "当前选中物品不为空"));
}

TEST_F(Gestures2DTest, OperationNumberCountsTouchesAndWrapsAfterItsLimit) {
  driver->Press(0, {100, 100});
  // The press moves the number on, from 0 to 1 for the first touch, and the gesture class exposes
  // it as a static.
  EXPECT_EQ(engine::Gesture::SOperationVersion, 1);
  driver->Release(0);
  while (gestures->OperationVersion() < Gestures2D::kMaxOperationVersion) gestures->NextOperationVersion();
  // The loop above has brought the number to its limit, so this touch starts again at 0 and not at
  // limit + 1.
  driver->Press(0, {100, 100});
  EXPECT_EQ(engine::Gesture::SOperationVersion, 0);
}

TEST_F(Gestures2DTest, ScriptsSubscribeAndReceiveTheGesturePointAndTarget) {
  Box("box", {1, 0, 0});
  engine::lua::State state;
  BindRuntime(state);
  state.Globals().Set(std::string("gestures"), gestures);
  state.DoString(R"(
    seen = {}
    gestures:AddClickCustomCallback(function(g, point, target)
      seen[#seen + 1] = string.format("%d %.0f %s %s", g.fingerIndex, point.x, target.Sid, g.pickedObject.name)
    end)
  )");
  // Selection comes before the click, so the script already finds the Sid set here when its click
  // function runs.
  gestures->SelectedObjCustomCallback.Add([](engine::Gesture&, Vec3, TouchTarget* t) { t->Sid = "s1"; });
  // Pixel 550 lies 50 px right of the centre, which is world x = 1. The script therefore prints
  // finger 0, x 1, the Sid and the box's name.
  driver->Press(0, {550, 250});
  driver->Release(0);
  EXPECT_EQ(state.DoString("return seen[1]")[0].AsString(), "0 1 s1 box");
}

}  // namespace
}  // namespace kestrin::runtime
