#pragma once
// The screens of a mini game ("UIs"): opened from templates on the screen or scene canvas,
// each with its own sorting canvas, input raycaster and canvas group; at most one modal
// screen UI at a time with a priority queue behind it; non-modal screen UIs and scene UIs
// in opening order; UIs appended inside others; closing through the UI's Lua "Close";
// closed UIs destroyed a few per frame; the Escape key handed to Lua; the orientation event
// while the component asks for it.
//
// A UI's Lua class is its root MiniLuaBehaviour's luaClass, else its luaClassView. The
// lists hold weak references: a UI destroyed behind the manager's back is dropped, and
// its modal slot freed. A template that yields no instance opens nothing: the sync forms
// answer null, the async forms call no OverCallback, and a modal open frees its slot.
// Lua errors pass to the caller. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/lua/value.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "mini_runtime/assets/mini_prefab_instance_go_behaviour.h"
#include "mini_runtime/ui/mini_ui_info.h"
#include "mini_runtime/ui/mini_ui_overlays.h"

namespace kestrin::mini {

class MiniAssetComponent;
class MiniUIComponent;

class MiniUIManager : public std::enable_shared_from_this<MiniUIManager> {
 public:
  using Marker = MiniPrefabInstanceGOBehaviour;
  using Info = std::shared_ptr<MiniUIInfo>;
  using Markers = std::vector<engine::Ref<Marker>>;

  // What the component sets on its scene object.
  struct Settings {
    engine::Ref<engine::Canvas> screen, scene;
    engine::Vec2 screenDesignedResolution{1366, 768};
    float screenWidthHeightMatchValue = 1;
    std::string waitingUIABPath, waitingUIAssetName;
    std::string floatWordsUIABPath, floatWordsUIAssetName;
  };

  // IsReady() is false when the asset facade is missing or a canvas lacks its scaler,
  // raycaster or canvas group; such a manager opens nothing.
  MiniUIManager(MiniAssetComponent* assetComponent, MiniUIComponent* uiComponent, const Settings& settings,
                int destroyMaxNumPerFrame, float floatWordsDuration);
  ~MiniUIManager();
  MiniUIManager(const MiniUIManager&) = delete;
  MiniUIManager& operator=(const MiniUIManager&) = delete;
  bool IsReady() const { return ready_; }

  // The per-frame work: "Proc" of the open UIs, the next queued modal, pending
  // destruction, the Escape key, the screen orientation.
  void Update();

  // Null when the info was queued or no instance came.
  engine::GameObject* OpenUISyncByInfo(const Info& uiInfo);
  void OpenUIAsyncByInfo(const Info& uiInfo);
  engine::GameObject* AddUISyncByInfo(const Info& uiInfo, engine::Transform* parent);
  void AddUIAsyncByInfo(const Info& uiInfo, engine::Transform* parent);

  void CloseUIByGO(engine::GameObject* targetGO, bool rightNow);
  void RemoveUIByGO(engine::GameObject* uiGO, bool rightNow) { CloseUIByGO(uiGO, rightNow); }
  void CloseUIByInfo(const MiniUIInfo& target, bool rightNow);
  void CloseUIsByInfo(const MiniUIInfo& target, bool rightNow);
  void CloseAllModalUIs(bool rightNow);
  void CloseAllUnModalUIs(bool rightNow);
  void CloseAllSceneUIs(bool rightNow);
  void CloseAllUIs(MiniUIType uiType, bool rightNow);

  engine::GameObject* GetUIByInfo(const MiniUIInfo& target);
  std::vector<engine::GameObject*> GetUIsByInfo(const MiniUIInfo& target);
  std::vector<engine::GameObject*> GetUIsByUIType(MiniUIType targetUIType, bool isAppend);

  void AddPrefabInstanceGOBehaviourToUnloadUIList(Marker* marker);
  bool IsUIExistInModalUIs(const MiniUIInfo& uiInfo);
  void RefreshScreenMatchValue(float matchValue);
  // The waiting spinner: shown while the count is at least 1, opened on first need and
  // never closed by the close operations.
  void AddWaitingRef();
  void SubWaitingRef();
  bool IsWaitingVisible() const;
  void SetWaitingDescText(const std::string& text);
  // A toast of its own per call; duration 0 takes FloatWordsDuration.
  void ShowFloatWords(const std::string& text, float duration, bool blockUITouches, std::function<void()> overCallback);
  MiniUIWaitingBehaviour* WaitingUI() const { return waitingUI_.Get(); }
  int WaitingUIRefCount = 0;

  // Steps 2-3 of a UI's destruction (lists, modal slot) for a UI destroyed by any road.
  void ForgetUI(Marker* marker);
  // The UI's Lua class; invalid when it has none.
  static engine::lua::Table LuaClassOf(engine::GameObject* ui);

  bool BlockModalUIsSwitch = false;
  bool BlockAllUIsKeyUpSwitch = false;
  int DestroyMaxNumPerFrame = 1;
  float FloatWordsDuration = 4;
  engine::Vec2 UIBangsSize{-1, -1};
  // The orientation last reported: 0 unknown, 1 portrait, 2 portrait upside down,
  // 3 landscape left, 4 landscape right.
  int ScreenOrientation = 0;
  std::vector<engine::Ref<engine::GameObject>> NeverCloseUIList;

  Marker* CurModalUI() const { return curModalUI_.Get(); }
  const Info& CurModalUIInfo() const { return curModalUIInfo_; }
  const std::vector<Info>& ModalUIInfoList() const { return modalQueue_; }
  const Markers& UnModalUIList() const { return unModal_; }
  const Markers& SceneUIList() const { return sceneUIs_; }
  const Markers& UnloadUIList() const { return unload_; }
  engine::Canvas* ScreenCanvas() const { return settings_.screen.Get(); }
  // The live entries of one of the lists, for the scripts.
  static std::vector<Marker*> Live(const Markers& list);

  static void BindLua(engine::lua::State& lua);

 private:
  enum class Place { Modal, UnModal, Scene };
  void Queue(const Info& info);
  engine::Transform* CanvasFor(const MiniUIInfo& info) const;
  void SetUpCanvas(engine::GameObject* go, const Info& info, Place place);
  void Appended(engine::GameObject* go, const Info& info, engine::Transform* parent);
  void OpenNextQueuedModalUI();
  void ProcUIs(const Markers& list);
  void DestroyPendingUIs();
  void HandleEscapeKeyUp();
  void CheckScreenOrientation();
  void CloseUIInstance(engine::GameObject* go, bool rightNow);
  void DestroyUIInstance(Marker* marker, bool immediately);
  void DropDead();
  bool IsPending(const Marker* marker) const;
  bool IsNeverClose(const engine::GameObject* go) const;
  // The open UIs (roots) where `type` says: Screen the modal one then the non-modal ones.
  Markers OpenUIs(MiniUIType type) const;
  // Every UI marker inside the open UIs where `type` says, in search order.
  std::vector<MiniUIInstanceGOBehaviour*> Search(MiniUIType type) const;
  void CloseAll(const std::vector<engine::GameObject*>& targets, bool rightNow);

  engine::Ref<MiniAssetComponent> asset_;
  engine::Ref<MiniUIComponent> ui_;
  Settings settings_;
  engine::Ref<MiniUIWaitingBehaviour> waitingUI_;
  bool ready_ = false;
  engine::Ref<Marker> curModalUI_;
  bool modalOpen_ = false;  // curModalUI_ was set: a dead reference frees the slot
  Info curModalUIInfo_;
  std::vector<Info> modalQueue_;
  Markers unModal_, sceneUIs_, unload_;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace kestrin::mini
