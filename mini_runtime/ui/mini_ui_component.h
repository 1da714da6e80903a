#pragma once
// The mini UI facade (MiniRoot.UI): the screen-UI and scene-UI cameras of the tree,
// switched on at entry and off at leave, and the UI manager, made when the component
// starts from the two canvases and driven once a frame. Without a manager (no asset
// facade, or a canvas lacking its scaler, raycaster or group) one error line is written
// and the manager's operations give neutral answers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/render_components.h"
#include "engine/ui/canvas.h"
#include "mini_runtime/core/mini_kestrin_component.h"
#include "mini_runtime/ui/mini_ui_info.h"

namespace kestrin::mini {

class MiniUIManager;

class MiniUIComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniUIComponent, MiniKestrinComponent)

 public:
  MiniUIComponent();
  ~MiniUIComponent() override;

  // Camera lists: Add gives the camera's index (appended when new; -1 for null), Remove
  // and RemoveByIndex whether something went, GetIndex -1 when absent, Get null outside.
  static int AddCamera(std::vector<engine::Ref<engine::Camera>>& list, engine::Camera* camera);
  static bool RemoveCamera(std::vector<engine::Ref<engine::Camera>>& list, engine::Camera* camera);
  static bool RemoveCameraByIndex(std::vector<engine::Ref<engine::Camera>>& list, int index);
  static int GetCameraIndex(const std::vector<engine::Ref<engine::Camera>>& list, engine::Camera* camera);
  static engine::Camera* GetCamera(const std::vector<engine::Ref<engine::Camera>>& list, int index);

  // Index -1: every listed camera on or off, in list order; a valid index: that camera;
  // any other index, or an entry that is no longer a live camera: nothing.
  void SetScreenUICameraEnable(bool enabled, int index = -1);
  void SetSceneUICameraEnable(bool enabled, int index = -1);

  // Null before the start or when it could not be made.
  MiniUIManager* UIManager() const { return manager_.get(); }

  // Settings written through: the component's value, and the manager's at once when it
  // exists (the match goes to the screen canvas scaler).
  void SetScreenWidthHeightMatchValue(float value);
  void SetDestroyMaxNumPerFrame(int value);
  void SetFloatWordsDuration(float value);

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  std::vector<engine::Ref<engine::Camera>> m_ScreenUICameras;
  std::vector<engine::Ref<engine::Camera>> m_SceneUICameras;
  engine::Ref<engine::Canvas> m_ScreenUICanvas;
  engine::Ref<engine::Canvas> m_SceneUICanvas;
  engine::Vec2 m_ScreenDesignedResolution{1366, 768};
  float m_ScreenWidthHeightMatchValue = 1;
  int m_DestroyMaxNumPerFrame = 1;
  std::string m_WaitingUIABPath, m_WaitingUIAssetName;
  std::string m_FloatWordsUIABPath, m_FloatWordsUIAssetName;
  float m_FloatWordsDuration = 0;
  bool m_CheckOrientationState = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<MiniUIManager> manager_;
};

// A UI info from a Lua table of its fields (exact keys; integral numbers that fit); nullopt
// for a table that is missing or holds a value of the wrong kind.
std::optional<MiniUIInfo> MiniUIInfoFromLua(const engine::lua::Table& table);

// The switch shared by the camera lists of the mini tree.
void SetCamerasEnabled(const std::vector<engine::Ref<engine::Camera>>& cameras, bool enabled, int index);

}  // namespace kestrin::mini
