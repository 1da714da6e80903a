#pragma once
// The screens the game opens: the canvas of each by UI type and layer, the one open modal
// screen with a priority queue of further modal requests, the non-modal and scene lists,
// the deferred destruction of closed screens within a per-frame budget, the waiting
// spinner kept by reference count, and layer fades. Owned and driven by UIComponent.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/lua/value.h"
#include "engine/ui/canvas.h"
#include "runtime/lua/ui_info.h"
#include "runtime/resources/assets/prefab_instance_go_behaviour.h"

namespace kestrin::runtime {

class AssetComponent;
class KestrinComponent;
class UIWaitingBehaviour;

// What the manager is built from: the boot scene's UI set-up.
struct UIManagerSetup {
  AssetComponent* asset = nullptr;
  KestrinComponent* localization = nullptr;
  KestrinComponent* ui = nullptr;
  engine::GameObject* screenUIRoot = nullptr;
  engine::GameObject* sceneUIRoot = nullptr;
  engine::Component* screenUICamera = nullptr;
  engine::Component* sceneUICamera = nullptr;
  engine::Canvas* screenCanvas1 = nullptr;
  engine::Canvas* screenCanvas2 = nullptr;
  engine::Canvas* screenCanvas3 = nullptr;
  engine::Canvas* adMiniGameCanvas = nullptr;
  engine::Canvas* sceneCanvas = nullptr;
  engine::Vec2 designResolution{1366, 768};
  int destroyMaxNumPerFrame = 1;
  std::string waitingABPath, waitingAssetName;
  std::string floatWordsABPath, floatWordsAssetName;
  float floatWordsDuration = 2;
};

// A tracked screen that opened or was destroyed after its close.
struct UIScreenEvent {
  std::string abPath, assetName;
  UIType uiType = UIType::None;
  bool isModal = false;
};

class UIManager {
 public:
  using UIRef = engine::Ref<PrefabInstanceGOBehaviour>;

  // Fits the four screen canvases' scalers to the design resolution and the screen (read
  // once, here). A missing scaler, canvas group or the scene canvas's raycaster is logged
  // Fatal and leaves the manager inert: opens give null, closes and lookups do nothing.
  explicit UIManager(const UIManagerSetup& setup);
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  // The frame step: the next queued modal screen opens, then one destruction pass runs.
  void Update();

  // Opens a screen on the canvas of its type and layer. A modal request while the modal
  // slot is taken (or modal screens are blocked) is queued and gives null. Null too for
  // type None and for a template that does not load ("打开UI失败! path, name").
  engine::GameObject* OpenUISync(UIType uiType, UILayerType layer, const std::string& abPath,
                                 const std::string& assetName, bool isModal, int priority,
                                 const engine::lua::Table& luaParams = {});
  // Refused: writes an error to the engine's log; the callback is never called.
  void OpenUIAsync(UIType uiType, UILayerType layer, const std::string& abPath, const std::string& assetName,
                   bool isModal, int priority, const engine::lua::Table& luaParams = {},
                   UIOverCallback overCallback = nullptr);
  // Instantiates a template under `parent`; not tracked, no input blocker.
  engine::GameObject* AddUISync(UIType uiType, const std::string& abPath, const std::string& assetName,
                                engine::Transform* parent, const engine::lua::Table& luaParams = {});
  // The same at a later frame step; `overCallback` gets (path, name, instance).
  void AddUIAsync(UIType uiType, const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                  const engine::lua::Table& luaParams = {}, UIOverCallback overCallback = nullptr);

  // Queues a tracked screen for destruction; with `rightNow` the template is released at
  // once and a queue step and a destruction pass run in the call. Untracked, pending and
  // never-close screens are left alone.
  void CloseUI(engine::GameObject* uiGO, bool rightNow);
  void CloseUIs(UIType uiType, const std::string& abPath, const std::string& assetName, bool rightNow);
  void CloseAllModalUIs(bool rightNow);
  void CloseAllUnModalUIs(bool rightNow);
  void CloseAllSceneUIs(bool rightNow);
  void CloseAllUIs(UIType uiType, bool rightNow);
  // Closes everything and destroys up to 100 closed screens at once.
  void CloseAllUisSync();
  // Destroys the object at the end of the frame, bypassing every list.
  void RemoveUI(engine::GameObject* uiGO);

  // The first open, not pending screen with that path and name, or null.
  engine::GameObject* GetUI(UIType uiType, const std::string& abPath, const std::string& assetName);
  std::vector<engine::GameObject*> GetUIs(UIType uiType, const std::string& abPath, const std::string& assetName);
  void GetUIs(UIType uiType, const std::string& abPath, const std::string& assetName,
              std::vector<engine::GameObject*>& uis);
  bool IsUIExistInModalUIs(UIType uiType, const std::string& abPath, const std::string& assetName);

  // The spinner: opened on the first positive count and then only shown and hidden.
  void AddWaitingRef();
  void SubWaitingRef();
  bool IsWaitingVisible();
  void SetWaitingDescText(const std::string& text);
  // Refused like OpenUIAsync: no toast is shown.
  void ShowFloatWords(const std::string& text, float duration = 0, std::function<void()> overCallback = nullptr);

  // Fades a layer's canvas group: hide from 1 to 0 in 0.2 s (or at once), show from 0 to 1.
  void HideCanvasByLayer(UILayerType layer, bool isNow = false);
  void ShowCanvasByLayer(UILayerType layer);
  static void ResetAnchoredPosition(engine::GameObject* uiGO);
  // Does nothing; the main font follows the language (UIComponent::LoadMainFont).
  void SetMainFont(engine::Object* font, float sizeRatio, engine::GameObject* ui = nullptr);

  bool IsComplete() const { return complete_; }
  bool BlockModalUIsSwitch() const { return blockModalUIsSwitch_; }
  void SetBlockModalUIsSwitch(bool value) { blockModalUIsSwitch_ = value; }
  UIWaitingBehaviour* WaitingUI() const;
  int WaitingUIRefCount() const { return waitingUIRefCount_; }
  void SetWaitingUIRefCount(int value) { waitingUIRefCount_ = value; }
  PrefabInstanceGOBehaviour* CurModalUI() const { return curModalUI_.ref.Get(); }
  const std::shared_ptr<UIInfo>& CurModalUIInfo() const { return curModalUIInfo_; }
  const std::vector<std::shared_ptr<UIInfo>>& ModalUIInfoList() const { return modalUIInfoList_; }
  // The live screens of each list (entries whose object is gone are left out).
  std::vector<PrefabInstanceGOBehaviour*> UnModalUIList() const { return Live(unModalUIList_); }
  std::vector<PrefabInstanceGOBehaviour*> SceneUIList() const { return Live(sceneUIList_); }
  std::vector<PrefabInstanceGOBehaviour*> UnloadUIList() const { return Live(unloadUIList_); }
  int DestroyMaxNumPerFrame() const { return destroyMaxNumPerFrame_; }
  void SetDestroyMaxNumPerFrame(int value) { destroyMaxNumPerFrame_ = value; }
  float FloatWordsDuration() const { return floatWordsDuration_; }
  void SetFloatWordsDuration(float value) { floatWordsDuration_ = value; }

  // Told when a tracked screen has opened, and when a closed one is destroyed.
  engine::Signal<const UIScreenEvent&> screenOpened;
  engine::Signal<const UIScreenEvent&> screenClosed;

  // Steps of Update, also run by the immediate closes.
  void OpenNextQueuedModalUI();
  void DestroyPendingUIs();

 private:
  // A tracked screen. `key` (its life token, kept alive by `ref`) names it after its
  // object is gone, so that the lists can still find and drop the entry.
  struct Tracked {
    UIRef ref;
    const engine::LifeToken* key = nullptr;
    bool alive() const { return ref.Get() != nullptr; }
    engine::GameObject* object() const { return ref ? ref->gameObject() : nullptr; }
  };
  Tracked Opened(PrefabInstanceGOBehaviour* ui, UIType uiType, bool isModal);
  static Tracked Track(PrefabInstanceGOBehaviour* ui) { return {UIRef(ui), ui ? ui->Token().get() : nullptr}; }
  static std::vector<PrefabInstanceGOBehaviour*> Live(const std::vector<Tracked>& list);

  engine::Canvas* CanvasOf(UIType uiType, UILayerType layer) const;
  engine::CanvasGroup* CanvasGroupOf(UILayerType layer) const;
  // Clears the modal slot when its screen was destroyed by other means than a close.
  void ReleaseStaleModalSlot();
  bool ModalSlotTaken() const;
  bool IsPending(const Tracked& ui) const;
  bool IsNeverClose(const engine::GameObject* object) const;
  bool Matches(const Tracked& ui, const std::string& abPath, const std::string& assetName) const;
  // Flags and queues a screen for destruction unless it is never-close or pending.
  void Enqueue(const Tracked& ui, bool rightNow);
  const Tracked* FindIn(std::vector<Tracked>& list, const engine::GameObject* uiGO);

  AssetComponent* asset_ = nullptr;
  engine::Ref<KestrinComponent> localization_, ui_;
  engine::Ref<engine::GameObject> screenUIRoot_, sceneUIRoot_;
  engine::Ref<engine::Canvas> screenCanvases_[3], adMiniGameCanvas_, sceneCanvas_;
  engine::Ref<engine::CanvasGroup> screenGroups_[3], adMiniGameGroup_, sceneGroup_;
  bool complete_ = false;

  bool blockModalUIsSwitch_ = false;
  std::vector<engine::Ref<engine::GameObject>> neverCloseUIList_;
  engine::Ref<UIWaitingBehaviour> waitingUI_;
  int waitingUIRefCount_ = 0;
  Tracked curModalUI_;
  std::shared_ptr<UIInfo> curModalUIInfo_;
  bool modalOpening_ = false;  // a modal open is running (its screen's Awake may ask for another)
  std::vector<std::shared_ptr<UIInfo>> modalUIInfoList_;
  std::vector<Tracked> unModalUIList_, sceneUIList_, unloadUIList_;
  int destroyMaxNumPerFrame_ = 1;
  std::string waitingABPath_, waitingAssetName_, floatWordsABPath_, floatWordsAssetName_;
  float floatWordsDuration_ = 2;
};

}  // namespace kestrin::runtime
