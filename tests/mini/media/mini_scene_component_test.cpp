// The mini scene: camera list, poses and tweens with shared ids, clearing the scene.
#include "mini_runtime/media/mini_scene_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"
#include "mini_runtime/media/mini_scene_camera_actor.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using engine::Quat;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MiniSceneTest : public testing::MiniTest {
 protected:
  // A scene component of its own over two cameras.
  MiniSceneComponent* MakeScene() {
    engine::GameObject* object = world().CreateObject("Scene");
    scene = object->AddComponent<MiniSceneComponent>();
    for (const char* name : {"cam0", "cam1"})
      cameras.push_back(world().CreateObject(name)->AddComponent<engine::Camera>());
    for (engine::Camera* camera : cameras) scene->AddSceneCamera(camera);
    return scene;
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Frame();
  }
  Vec3 PositionOf(int index) { return cameras[static_cast<size_t>(index)]->transform()->position(); }

  MiniSceneComponent* scene = nullptr;
  std::vector<engine::Camera*> cameras;
};

TEST_F(MiniSceneTest, TheCameraListKeepsEachCameraOnceAndIgnoresOutsideIndices) {
  MakeScene();
  EXPECT_EQ(scene->AddSceneCamera(cameras[1]), 1);
  EXPECT_EQ(scene->AddSceneCamera(nullptr), -1);
  EXPECT_EQ(scene->m_SceneCameras.size(), 2u);
  EXPECT_FALSE(scene->RemoveSceneCameraByIndex(2));
  EXPECT_EQ(scene->GetSceneCamera(2), nullptr);
  EXPECT_EQ(scene->GetSceneCameraIndex(nullptr), -1);

  scene->SetSceneCameraEnable(false, -1);
  EXPECT_FALSE(cameras[0]->enabled());
  EXPECT_FALSE(cameras[1]->enabled());
  scene->SetSceneCameraEnable(true, 0);
  scene->SetSceneCameraEnable(true, 7);
  EXPECT_TRUE(cameras[0]->enabled());
  EXPECT_FALSE(cameras[1]->enabled());

  // A destroyed camera keeps its place and is skipped.
  world().DestroyImmediate(cameras[0]->gameObject());
  EXPECT_EQ(scene->GetSceneCamera(0), nullptr);
  EXPECT_EQ(scene->GetSceneCameraIndex(cameras[1]), 1);
  scene->SetSceneCameraEnable(true, -1);
  scene->InitSceneCamera(0, {1, 1, 1}, {}, 3);
  EXPECT_TRUE(cameras[1]->enabled());
  EXPECT_TRUE(scene->RemoveSceneCamera(cameras[1]));
}

TEST_F(MiniSceneTest, InitSetsSizeAndFieldAndSentinelsKeepTheStartingPose) {
  MakeScene();
  cameras[0]->orthographic = false;
  scene->InitSceneCamera(0, {1, 2, 3}, Quat::Euler({0, 0, 30}), 5);
  EXPECT_FLOAT_EQ(cameras[0]->fieldOfView, 5);
  EXPECT_FLOAT_EQ(cameras[0]->orthographicSize, 5);

  int done = 0;
  scene->InitSceneCameraWithAnimation(1, {4, 0, 0}, {}, 6, {0, 0, 0}, Quat::Euler({0, 0, 90}), -1, 2, true,
                                      [&] { ++done; });
  EXPECT_EQ(PositionOf(1), (Vec3{4, 0, 0}));
  Seconds(1);
  EXPECT_NEAR(cameras[1]->transform()->rotation().EulerAngles().z, 45, 1);
  EXPECT_EQ(PositionOf(1), (Vec3{4, 0, 0}));
  EXPECT_FLOAT_EQ(cameras[1]->orthographicSize, 6);
  EXPECT_EQ(done, 0);
  Seconds(1.1f);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(cameras[1]->transform()->rotation().EulerAngles().z, 90, 1e-2);
  Seconds(1);
  EXPECT_EQ(done, 1);
}

TEST_F(MiniSceneTest, ASecondCameraTakesTheSharedTweensAndTurnsGoTheShortWay) {
  MakeScene();
  int first = 0, second = 0;
  scene->PlaySceneCameraAnimationToTarget(0, 2, {10, 0, 0}, {}, 5, false, [&] { ++first; });
  Seconds(1);
  Vec3 stopped = PositionOf(0);
  EXPECT_NEAR(stopped.x, 5, 0.2);
  scene->PlaySceneCameraAnimationToTarget(1, 2, {0, 10, 0}, {}, 5, false, [&] { ++second; });
  Seconds(2.1f);
  EXPECT_EQ(PositionOf(0), stopped);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(PositionOf(1).y, 10, 1e-4);

  scene->InitSceneCamera(0, {}, Quat::Euler({0, 0, 350}), 5);
  auto* actor = cameras[0]->gameObject()->GetComponent<MiniSceneCameraActor>();
  actor->RotateTo(1, Quat::Euler({0, 0, 10}), nullptr);
  Seconds(0.5f);
  float z = cameras[0]->transform()->rotation().EulerAngles().z;
  EXPECT_TRUE(z < 1 || z > 359) << z;  // through 0, not back through 180
}

constexpr const char* kBridges = R"(
calls = {}
__MINI_CREATE_LUA_CLASS_FROM_CS = function(instance, name)
  local class = {name = name}
  if name ~= "silent" then
    class.Close = function(self)
      calls[#calls + 1] = "Close:" .. self.name
      if self.name == "raising" then error("cannot close") end
    end
  end
  return class
end
)";

TEST_F(MiniSceneTest, ClearingTheSceneClosesLuaObjectsAndDestroysTheRest) {
  engine::lua::State& env = EnterMiniGame(kBridges);
  MakeScene();
  engine::GameObject* root = world().CreateObject("Root");
  scene->m_SceneRootGO = root;
  auto child = [&](const std::string& name, engine::GameObject* parent, const char* script) {
    engine::GameObject* object = world().CreateObject(name, parent);
    if (script) {
      auto* behaviour = object->AddComponent<MiniLuaBehaviour>();
      behaviour->m_LuaScriptNamesNone = {script};
      behaviour->AwakeAppended();
    }
    return object;
  };
  engine::Ref<engine::GameObject> plain1 = child("a", root, nullptr);
  engine::Ref<engine::GameObject> lua = child("b", root, "panel");
  engine::Ref<engine::GameObject> silent = child("c", root, "silent");
  engine::Ref<engine::GameObject> plain2 = child("d", root, nullptr);
  scene->DestroyAllSceneGOs(nullptr);
  Frame();
  EXPECT_FALSE(plain1);
  EXPECT_FALSE(plain2);
  EXPECT_TRUE(lua);
  EXPECT_TRUE(silent);
  EXPECT_TRUE(scene->SceneRootGO());
  EXPECT_EQ(env.DoString("return calls[1], #calls")[0].AsString(), "Close:panel");

  engine::GameObject* other = world().CreateObject("Other");
  child("raising", other, "raising");
  engine::Ref<engine::GameObject> after = child("after", other, nullptr);
  try {
    scene->DestroyAllSceneGOs(other);
    ADD_FAILURE() << "the Close error should pass on";
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), HasSubstr("cannot close"));
  }
  Frame();
  EXPECT_TRUE(after);  // the walk ended at the error
}

TEST_F(MiniSceneTest, ABillboardTakesSceneCameraZeroWhenItStarts) {
  BootMini();
  engine::Camera* first = MiniRoot::Scene()->GetSceneCamera(0);
  ASSERT_NE(first, nullptr);
  first->transform()->SetRotation(Quat::Euler({0, 40, 0}));
  engine::GameObject* object = world().CreateObject("Board");
  auto* board = object->AddComponent<MiniFocusObjToCamera>();
  Frame();
  EXPECT_EQ(board->FaceCamera.Get(), first);
  MiniRoot::Scene()->RemoveSceneCameraByIndex(0);
  Frame();
  EXPECT_EQ(board->FaceCamera.Get(), first);
  EXPECT_NEAR(object->transform()->rotation().EulerAngles().y, 40, 1e-3);
}

}  // namespace
}  // namespace kestrin::mini
