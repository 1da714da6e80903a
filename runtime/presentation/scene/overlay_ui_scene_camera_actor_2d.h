#pragma once
// Keeps the overlay UI camera on the scene camera's size and place, and hides the overlay
// layer (8) from the scene camera while enabled. It syncs at start and at enable only.

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"

namespace kestrin::runtime {

class OverlayUISceneCameraActor2D final : public engine::Behaviour {
  KESTRIN_OBJECT(OverlayUISceneCameraActor2D, engine::Behaviour)

 public:
  static constexpr int kOverlayLayer = 8;

  // Its own camera; taken from its object at start when not set.
  engine::Ref<engine::Camera> self;
  // The scene camera.
  engine::Ref<engine::Camera> mainCamera;

  void Sync();
  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Keeps the camera and the gesture library of its object for editor tools; nothing uses
// them at run time.
class SceneCameraEditor final : public engine::Behaviour {
  KESTRIN_OBJECT(SceneCameraEditor, engine::Behaviour)

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Component> gestures_;
};

}  // namespace kestrin::runtime
