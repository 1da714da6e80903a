/*
 * Pushes a scene camera actor with gesture callbacks, pan velocity and fly-to animations, then
 * reads the camera's position and size after stepped frames. The fixture raises drag and pinch
 * callbacks directly on the gestures object, while presses go in through the driver. Locking
 * fly-tos raise that object's lock counter and so switch the driver off until they end, which ties
 * the animation tests to the touch state. The last two tests turn to an overlay camera that copies
 * from the scene camera and to the scene manager's lists.
 */
#include "runtime/presentation/scene/scene_camera_actor_2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "runtime/presentation/scene/overlay_ui_scene_camera_actor_2d.h"
#include "runtime/presentation/scene/scene_component.h"
#include "runtime/presentation/touch/touch_component.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::Vec3;

// The touch component with its gesture handler and library, and a scene camera of size 5
// on a 1000x500 screen with its mover at default settings.
class SceneCameraTest : public testing::RuntimeTest {
 protected:
  SceneCameraTest() {
    // The 2:1 aspect makes the view 20 units wide and 10 high at size 5, so 50 pixels are one
    // unit.
    engine().application().SetScreenSize(1000, 500);
    driver = world().CreateObject("Driver")->AddComponent<engine::GestureDriver>();
    gestures = world().CreateObject("Gestures")->AddComponent<Gestures2D>();
    engine::GameObject* touchObject = world().CreateObject("Touch");
    touchObject->SetActive(false);
    touchObject->AddComponent<TouchComponent>()->m_Gestures2D = gestures;
    touchObject->SetActive(true);
    engine::GameObject* cameraObject = world().CreateObject("SceneCamera");
    cameraObject->SetActive(false);
    camera = cameraObject->AddComponent<engine::Camera>();
    actor = cameraObject->AddComponent<SceneCameraActor2D>();
    actor->m_SceneCamera = camera;
    cameraObject->SetActive(true);
    Frame();
  }

  float X() const { return camera->transform()->position().x; }
  void DragBegin() { gestures->SelectedObjDragBeginCustomCallback.Raise(gesture, {}, nullptr); }
  void DragEnd() { gestures->SelectedObjDragEndCustomCallback.Raise(gesture, {}, nullptr); }
  // Runs a whole pinch, begin to end, with a single change; a positive change zooms in, so the
  // size falls.
  void Pinch(float change) {
    gesture.touchCount = 2;
    gesture.deltaPinch = change;
    gestures->PinchBeginCustomCallback.Raise(gesture);
    gestures->PinchCustomCallback.Raise(gesture);
    gestures->PinchEndCustomCallback.Raise(gesture);
  }

  engine::Gesture gesture;
  engine::GestureDriver* driver = nullptr;
  Gestures2D* gestures = nullptr;
  engine::Camera* camera = nullptr;
  SceneCameraActor2D* actor = nullptr;
};

TEST_F(SceneCameraTest, ReleaseInsideTheLeftBandBouncesAndPullsBackATenthPerFrame) {
  actor->Initialize({-9, 0, -10}, 5);  // 4 units into the band [-15, -5]
  DragBegin();
  DragEnd();
  EXPECT_FLOAT_EQ(actor->Velocity().x, -0.05f);
  Frame();
  // Velocity is damped by 0.85 before it moves the camera, and a negative velocity moves it right:
  // -9 + 0.0425 = -8.9575. The pull then covers a tenth of the way to -5 and ends at -8.56175.
  float moved = -9 + 0.05f * 0.85f;
  EXPECT_NEAR(X(), moved + (-5 - moved) / 10, 1e-5);
}

TEST_F(SceneCameraTest, CancelledDragBouncesLikeAReleasedOne) {
  actor->Initialize({-9, 0, -10}, 5);
  driver->Press(0, {500, 250});
  DragBegin();
  gestures->CancelAllGestures();
  EXPECT_FALSE(actor->DragActive());
  EXPECT_FLOAT_EQ(actor->Velocity().x, -0.05f);
}

TEST_F(SceneCameraTest, DragTowardABoundMovesLessTheCloserItIs) {
  actor->Initialize({-14, 0, -10}, 5);
  actor->AddPanVelocity(1, 0);
  // The camera is 1 unit from the outer end of a band 10 wide, so a tenth of the free speed 0.5 is
  // left. At x 0, outside the band, the full 0.5 applies, with nothing left over from before
  // Initialize.
  EXPECT_NEAR(actor->Velocity().x, 0.5f * 1 / 10, 1e-6);
  actor->Initialize({0, 0, -10}, 5);
  actor->AddPanVelocity(1, 0);
  EXPECT_FLOAT_EQ(actor->Velocity().x, 0.5f);
}

TEST_F(SceneCameraTest, PinchBelowTheMinimumClampsThenEasesBackToTheElasticTarget) {
  camera->orthographicSize = 2;
  Pinch(300);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1);
  EXPECT_FLOAT_EQ(actor->SizeReboundTarget(), 2);
  // The pinch has left size 1 and a target of 2; the first frame closes 0.06 of that gap of 1.
  Frame();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1.06f);
  Frame(200);
  EXPECT_NEAR(camera->orthographicSize, 2, 0.01f);
}

TEST_F(SceneCameraTest, InitializeAfterAPinchAtALimitKeepsItsSizeAndPlace) {
  camera->orthographicSize = 2;
  Pinch(300);
  // Initialize has to clear both this velocity and the rebound to size 2, or 30 frames would carry
  // the camera away from x 3 and size 8.
  actor->AddPanVelocity(2, 0);
  actor->Initialize({3, 1, -10}, 8);
  Frame(30);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
  EXPECT_EQ(camera->transform()->position(), (Vec3{3, 1, -10}));
}

TEST_F(SceneCameraTest, SizeRepairShrinksTheBoundsAndCrossedBoundsHoldTheCentre) {
  actor->cameraEdgeSizeRepair = true;
  camera->orthographicSize = 5;
  // With repair on, the bounds move inward with the view: at size 5 half the width is 10 and left
  // is -7, at size 10 it is 20 and left becomes 3. Right is then -3, so the two have crossed and
  // the camera holds their midpoint, 0.
  EXPECT_FLOAT_EQ(actor->GetSpaceLeft(), -7);
  EXPECT_FLOAT_EQ(actor->GetSpaceTop(), 11);
  actor->Initialize({4, 2, -10}, 10);  // left 3 > right -3
  actor->AddPanVelocity(-1, 0);
  Frame();
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(SceneCameraTest, LockedCameraRefusesFlyToAndPinchButStillDrifts) {
  actor->CameraLock = true;
  int calls = 0;
  // A refused fly-to still runs its callback at once, so a caller waiting on it goes on, and it
  // takes no touch lock.
  actor->PlayAnimationToTarget(1, {5, 5, -10}, 3, true, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "相机被锁定中"));
  EXPECT_EQ(gestures->LockCounter(), 0);
  Pinch(300);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
  actor->CameraLock = false;
  // Pushed while unlocked; the lock that follows does not stop the drift. Positive velocity moves
  // the camera left.
  actor->AddPanVelocity(1, 0);
  actor->CameraLock = true;
  Frame();
  EXPECT_LT(X(), 0);
}

// The lock counter and callback calls of fly-tos that finish, displace one another, start
// one another from their callbacks, or die by a touch.
TEST_F(SceneCameraTest, FlyToLocksAndCallbacksBalance) {
  std::vector<std::string> calls;
  auto note = [&](std::string name) { return [&calls, name] { calls.push_back(name); }; };

  actor->PlayAnimationToTarget(0.5f, {2, 0, -10}, 0, true, note("a"));
  EXPECT_EQ(gestures->LockCounter(), 1);
  EXPECT_FALSE(driver->enabled());
  // Displacing "a" runs its callback and gives back its lock, so with the lock of "b" the counter
  // stays at 1 instead of reaching 2.
  actor->PlayAnimationToTarget(0.5f, {4, 0, -10}, 0, true, note("b"));
  EXPECT_EQ(gestures->LockCounter(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "旧动画已被新动画强制打断"));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "旧回调已被强制执行"));
  engine().Step(0.6);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(gestures->LockCounter(), 0);
  EXPECT_TRUE(driver->enabled());
  EXPECT_NEAR(X(), 4, 1e-4);
  // The target size of 0 passed above leaves the size alone.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5);

  // A displaced callback and a finished one that each start a fly-to of their own.
  calls.clear();
  actor->PlayAnimationToTarget(0.5f, {0, 0, -10}, 0, true, [&] {
    calls.push_back("first");
    actor->PlayAnimationToTarget(0.5f, {1, 0, -10}, 0, true, [&] {
      calls.push_back("chained");
      actor->PlayAnimationToTarget(0.1f, {2, 0, -10}, 0, true, note("last"));
    });
  });
  // The displacer's own fly-to is displaced at once by the one "first" starts.
  actor->PlayAnimationToTarget(0.5f, {3, 0, -10}, 0, true, note("displacer"));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "displacer"}));
  EXPECT_EQ(gestures->LockCounter(), 1);
  engine().Step(0.6);
  // "last" is started by the callback that ends the previous step, so it needs a step of its own.
  engine().Step(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "displacer", "chained", "last"}));
  EXPECT_EQ(gestures->LockCounter(), 0);
}

TEST_F(SceneCameraTest, TouchKillsAnInterruptibleFlyToWithoutItsCallback) {
  int calls = 0;
  actor->PlayAnimationToTarget(1, {10, 0, -10}, 0, false, [&] { ++calls; });
  engine().Step(0.5);
  float stopped = X();
  // A fly-to that does not lock leaves the driver on, so this press gets through and kills it
  // where it stands.
  driver->Press(0, {500, 250});
  engine().Step(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(X(), stopped);
}

TEST_F(SceneCameraTest, StrayUnlockLeavesTheNextLockingFlyToWithTouchOn) {
  // An unlock without a lock takes the counter to -1, so the fly-to's own lock only brings it back
  // to 0.
  gestures->UnlockTouch();
  actor->PlayAnimationToTarget(0.5f, {1, 0, -10}, 0, true, nullptr);
  EXPECT_EQ(gestures->LockCounter(), 0);
  EXPECT_TRUE(driver->enabled());
}

TEST_F(SceneCameraTest, BubbleOutOnTheRightMovesTheCameraAndOneOutBelowDoesNot) {
  // 50 pixels per unit: a 100-pixel bubble at world x 10 spans screen 975..1025.
  engine::GameObject* bubble = world().CreateObject("Bubble");
  auto* rect = bubble->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {2, 2};
  // The centre lands on pixel 500 + 9.5 * 50 = 975 and half the width is 50 pixels, so the right
  // edge is at 1025; the 25 pixels outside are 25 / 50 = 0.5 units of camera travel.
  bubble->transform()->SetPosition({9.5f, 0, 0});
  actor->PlayBubbleMoveToScreenBorderAnimation(rect, {0, 0, 1000, 500});
  engine().Step(0.5);
  EXPECT_NEAR(X(), 0.5f, 1e-4);  // the 25 pixels past the edge

  actor->Initialize({0, 0, -10}, 5);
  bubble->transform()->SetPosition({0, -5.5f, 0});
  actor->PlayBubbleMoveToScreenBorderAnimation(rect, {0, 0, 1000, 500});
  engine().Step(0.5);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FLOAT_EQ(camera->transform()->position().y, 0);
}

TEST_F(SceneCameraTest, OverlayCameraFollowsAtEnableAndHidesItsLayerFromTheSceneCamera) {
  engine::GameObject* overlayObject = world().CreateObject("Overlay");
  overlayObject->SetActive(false);
  auto* own = overlayObject->AddComponent<engine::Camera>();
  auto* overlay = overlayObject->AddComponent<OverlayUISceneCameraActor2D>();
  overlay->mainCamera = camera;
  // Set before activation, because the overlay copies size and near plane when it is enabled and
  // does not follow the later change to 9. The mask bit 256 is 1 << 8, cleared while the overlay
  // is enabled and put back when it is disabled.
  camera->orthographicSize = 7;
  camera->nearClipPlane = 2;
  overlayObject->SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(own->orthographicSize, 7);
  EXPECT_FLOAT_EQ(own->nearClipPlane, 2);
  EXPECT_EQ(camera->cullingMask & 256, 0);
  camera->orthographicSize = 9;
  Frame();
  EXPECT_FLOAT_EQ(own->orthographicSize, 7);
  overlay->SetEnabled(false);
  EXPECT_EQ(camera->cullingMask & 256, 256);
}

TEST_F(SceneCameraTest, SceneListsRemoveByPathAndNameAndRefuseBadArguments) {
  SceneManager manager;
  manager.LoadedSceneAssetNames = {{"", "a"}, {"p", "a"}, {"p", "a"}};
  manager.UnloadingSceneAssetNames = {{"a"}};
  // Two entries match but one goes per call, so 3 become 2. A miss returns false; bad arguments
  // throw.
  EXPECT_TRUE(manager.RemoveSceneEntry(&manager.LoadedSceneAssetNames, "p", "a"));
  EXPECT_EQ(manager.LoadedSceneAssetNames.size(), 2u);
  EXPECT_FALSE(manager.RemoveSceneEntry(&manager.LoadedSceneAssetNames, "q", "a"));
  // An empty path is accepted for this list, whereas the loaded list throws on it.
  EXPECT_TRUE(manager.RemoveSceneEntry(&manager.UnloadingSceneAssetNames, "", "a"));
  EXPECT_THROW(manager.RemoveSceneEntry(nullptr, "p", "a"), KestrinException);
  EXPECT_THROW(manager.RemoveSceneEntry(&manager.LoadedSceneAssetNames, "", "a"), KestrinException);
  EXPECT_THROW(manager.RemoveSceneEntry(&manager.LoadedSceneAssetNames, "p", ""), KestrinException);
}

}  // namespace
}  // namespace kestrin::runtime
