/*
 * Copies the scene camera's orthographic size and world position onto a second camera, and clears
 * one culling bit on the scene camera while the behaviour is enabled. Start fills in a missing own
 * camera and copies the clip planes, then repeats the copy that OnEnable makes. The copying needs
 * both cameras, while the culling change needs the scene camera alone.
 */
#include "runtime/presentation/scene/overlay_ui_scene_camera_actor_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/gesture_driver.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {

namespace {
// One list feeds both the type info and the Lua class, so a field added here reaches both.
constexpr auto kOverlayFields = [](auto& fields) {
  fields.Field("self", &OverlayUISceneCameraActor2D::self)
      .Field("mainCamera", &OverlayUISceneCameraActor2D::mainCamera);
};
constexpr int kOverlayBit = 1 << OverlayUISceneCameraActor2D::kOverlayLayer;
}  // namespace

const engine::TypeInfo& OverlayUISceneCameraActor2D::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<OverlayUISceneCameraActor2D>(
      "Kestrin.Runtime.OverlayUISceneCameraActor2D", kOverlayFields);
  return type;
}

void OverlayUISceneCameraActor2D::Sync() {
  engine::Camera* own = self.Get();
  engine::Camera* scene = mainCamera.Get();
  if (!own || !scene) return;
  own->orthographicSize = scene->orthographicSize;
  own->transform()->SetPosition(scene->transform()->position());
}

void OverlayUISceneCameraActor2D::Start() {
  if (!self) self = GetComponent<engine::Camera>();
  if (engine::Camera* scene = mainCamera.Get()) {
    if (engine::Camera* own = self.Get()) {
      own->nearClipPlane = scene->nearClipPlane;
      own->farClipPlane = scene->farClipPlane;
    }
  }
  // An enable that came before `self` was filled copied nothing, so the copy is made again.
  Sync();
}

void OverlayUISceneCameraActor2D::OnEnable() {
  Sync();
  // Layer 8 is bit 256: a mask of 0x1FF becomes 0xFF.
  if (engine::Camera* scene = mainCamera.Get()) scene->cullingMask &= ~kOverlayBit;
}

void OverlayUISceneCameraActor2D::OnDisable() {
  if (engine::Camera* scene = mainCamera.Get()) scene->cullingMask |= kOverlayBit;
}

void OverlayUISceneCameraActor2D::BindLua(engine::lua::State& lua) {
  engine::lua::Class<OverlayUISceneCameraActor2D>(lua, "Kestrin.Runtime.OverlayUISceneCameraActor2D")
      .Base<engine::Behaviour>()
      .Fields(kOverlayFields);
}

const engine::TypeInfo& SceneCameraEditor::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SceneCameraEditor>("Kestrin.Runtime.SceneCameraEditor");
  return type;
}

void SceneCameraEditor::Awake() {
  camera_ = GetComponent<engine::Camera>();
  gestures_ = GetComponent<engine::GestureDriver>();
}

}  // namespace kestrin::runtime
