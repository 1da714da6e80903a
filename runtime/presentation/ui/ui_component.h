#pragma once
// The UI facade behind Root.UI: holds the boot scene's UI set-up, builds the UI manager
// when it is created and runs its frame step, offers every UI operation to the scripts
// (most in a Lua-table form and a typed form), holds the input locks by UI type that the
// screens' input blockers obey, and reloads the text renderer's fallback fonts for the
// current language. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/render_components.h"
#include "engine/ui/canvas.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/presentation/ui/ui_manager.h"

namespace kestrin::runtime {

class AssetComponent;
class LocalizationComponent;
class QZGraphicRaycaster;

class UIComponent : public KestrinComponent {
  KESTRIN_OBJECT(UIComponent, KestrinComponent)

 public:
  UIComponent() = default;

  // ---- the boot scene's set-up, in declaration order ----
  engine::Vec2 m_ScreenMinDesignedResolution{1366, 768};
  int m_DestroyMaxNumPerFrame = 1;
  std::string m_WaitingUIABPath, m_WaitingUIAssetName;
  std::string m_FloatWordsUIABPath, m_FloatWordsUIAssetName;
  float m_FloatWordsDuration = 2;
  engine::Ref<engine::GameObject> m_ScreenUIRoot, m_SceneUIRoot;
  engine::Ref<engine::Camera> m_ScreenUICamera, m_SceneUICamera;
  engine::Ref<engine::Canvas> m_ScreenUICanvas1, m_ScreenUICanvas2, m_ScreenUICanvas3, m_AdMiniGameScreenUICanvas,
      m_SceneUICanvas;

  // Null when the component was not created yet.
  UIManager* Manager() const { return manager_.get(); }

  // ---- typed operations (the scripts also have Lua-table forms) ----
  // Each checks its path and name first: an empty one is logged ("UIComponent.<op>
  // abPath 无效。" / "assetName 无效。") and answered with null, false or nothing.
  engine::GameObject* OpenUISync(UIType uiType, UILayerType layer, const std::string& abPath,
                                 const std::string& assetName, bool isModal, int priority,
                                 const engine::lua::Table& luaParams = {});
  void OpenUIAsync(UIType uiType, UILayerType layer, const std::string& abPath, const std::string& assetName,
                   bool isModal, int priority, const engine::lua::Table& luaParams = {},
                   UIOverCallback overCallback = nullptr);
  engine::GameObject* AddUISync(UIType uiType, const std::string& abPath, const std::string& assetName,
                                engine::Transform* parent, const engine::lua::Table& luaParams = {});
  void AddUIAsync(UIType uiType, const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                  const engine::lua::Table& luaParams = {}, UIOverCallback overCallback = nullptr);
  void CloseUIs(UIType uiType, const std::string& abPath, const std::string& assetName, bool rightNow = false);
  engine::GameObject* GetUI(UIType uiType, const std::string& abPath, const std::string& assetName);
  // Null (not an empty list) after a failed check.
  std::optional<std::vector<engine::GameObject*>> GetUIs(UIType uiType, const std::string& abPath,
                                                         const std::string& assetName);
  void GetUIs(UIType uiType, const std::string& abPath, const std::string& assetName,
              std::vector<engine::GameObject*>* uis);
  bool IsUIExistInModalUIs(UIType uiType, const std::string& abPath, const std::string& assetName);

  // A missing object: "UIComponent.CloseUI uiGO 无效。".
  void CloseUI(engine::GameObject* uiGO, bool rightNow = false);
  void CloseAllModalUIs(bool rightNow = false);
  void CloseAllUnModalUIs(bool rightNow = false);
  void CloseAllUIs(UIType uiType, bool rightNow = false);
  void CloseAllUisSync();
  // Destroys the object (at the end of the frame); no list is touched.
  void RemoveUI(engine::GameObject* uiGO);
  void HideCanvasByLayer(UILayerType layer, bool isNow = false);
  void ShowCanvasByLayer(UILayerType layer);
  void AddWaitingRef(const std::string& source = "");
  void SubWaitingRef(const std::string& source = "");
  bool IsWaitingVisible();
  void SetWaitingDescText(const std::string& text);
  void ShowFloatWords(const std::string& text, float duration, std::function<void()> overCallback = nullptr);

  // Input locks: while set, screens (LockUIClock) or scene UIs (LockSceneUIClock) take no
  // touches. The lock of a type is bit (1 << type) of the mask.
  void LockUIClock(bool isLock);
  void LockSceneUIClock(bool isLock);
  bool IsLockUIClock(UIType uiType) const;
  // False for a missing or destroyed raycaster.
  bool IsLockUIClock(const QZGraphicRaycaster* raycaster) const;

  // Makes the current language's fonts the text renderer's fallback fonts, in the order
  // the font data names them; fonts that do not load are skipped. Without font data the
  // list stays. The fonts of the previous call are released once the new list is built.
  void LoadMainFont();

  // The manager's values (the fields before the manager exists).
  int DestroyMaxNumPerFrame() const;
  void SetDestroyMaxNumPerFrame(int value);
  float FloatWordsDuration() const;
  void SetFloatWordsDuration(float value);

  static void BindLua(engine::lua::State& lua);

 protected:
  // Takes the asset and localisation components and builds the manager.
  void OnCreate() override;
  // The manager's frame step.
  void Update() override;

 private:
  bool CheckNames(const char* operation, const std::string& abPath, const std::string& assetName) const;

  engine::Ref<AssetComponent> asset_;
  engine::Ref<LocalizationComponent> localization_;
  std::unique_ptr<UIManager> manager_;
  uint32_t UILockMask = 0;
  std::vector<engine::Ref<engine::Object>> mainFonts_;  // appended by the last LoadMainFont
};

}  // namespace kestrin::runtime
