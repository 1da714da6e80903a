/*
 * Opens UI prefabs on layered canvases, keeps a record of the tracked ones and closes them through
 * a pending queue. Only one modal screen holds the slot at a time; further modal requests wait in
 * a list ordered by priority. Closing a UI normally just queues its record, and a later pass
 * removes it from the slot or list, announces it and destroys the object. Update drives both
 * halves, first opening a waiting modal, then destroying what is pending. Opening, closing and
 * Update do nothing unless the constructor has accepted the whole setup.
 */
#include "runtime/presentation/ui/ui_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_shortcuts.h"
#include "runtime/core/log/log.h"
#include "runtime/lua/lua_behaviour.h"
#include "runtime/presentation/ui/panels/ui_waiting_behaviour.h"
#include "runtime/presentation/ui/qz_graphic_raycaster.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {

namespace {

// Floats, so that the aspect ratio built from the two sizes is not an integer division.
engine::Vec2 Screen() {
  const engine::Application& app = engine::Engine::Current().application();
  return {static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}

// A missing canvas and a missing component both give nullptr, so the constructor needs one test
// for the two cases.
template <class T>
T* Part(engine::Canvas* canvas) {
  return canvas ? canvas->GetComponent<T>() : nullptr;
}

}  // namespace

// Checks the canvases in stages and returns at the first failure, which leaves complete_ unset.
// The scalers are already configured by the time the canvas groups are checked, so a refused setup
// can still have changed them.
UIManager::UIManager(const UIManagerSetup& setup)
    : asset_(setup.asset),
      localization_(setup.localization),
      ui_(setup.ui),
      screenUIRoot_(setup.screenUIRoot),
      sceneUIRoot_(setup.sceneUIRoot),
      screenCanvases_{setup.screenCanvas1, setup.screenCanvas2, setup.screenCanvas3},
      adMiniGameCanvas_(setup.adMiniGameCanvas),
      sceneCanvas_(setup.sceneCanvas),
      destroyMaxNumPerFrame_(setup.destroyMaxNumPerFrame),
      waitingABPath_(setup.waitingABPath),
      waitingAssetName_(setup.waitingAssetName),
      floatWordsABPath_(setup.floatWordsABPath),
      floatWordsAssetName_(setup.floatWordsAssetName),
      floatWordsDuration_(setup.floatWordsDuration) {
  // The order matters: indices 0 to 2 are the screen layers and 3 is the ad mini-game canvas, and
  // the groups are handed out below by the same indices.
  engine::Canvas* screens[4] = {setup.screenCanvas1, setup.screenCanvas2, setup.screenCanvas3, setup.adMiniGameCanvas};
  engine::CanvasScaler* scalers[4];
  for (int i = 0; i < 4; ++i) {
    scalers[i] = Part<engine::CanvasScaler>(screens[i]);
    if (!scalers[i]) {
      Log::Fatal("Screen UI Canvas Scaler 无效。");
      return;
    }
  }
  engine::Vec2 screen = Screen();
  // With a 1920x1080 design (1.78), a 2400x1080 screen (2.22) gives match 1 and a 1024x768 screen
  // (1.33) gives match 0.
  engine::Vec2 design = setup.designResolution;
  // Height decides when the screen is at least as wide as the design, else width.
  float match = design.x / design.y <= screen.x / screen.y ? 1.f : 0.f;
  for (engine::CanvasScaler* scaler : scalers) {
    scaler->referenceResolution = design;
    scaler->matchWidthOrHeight = match;
  }
  engine::CanvasGroup* groups[4];
  for (int i = 0; i < 4; ++i) {
    groups[i] = Part<engine::CanvasGroup>(screens[i]);
    if (!groups[i]) {
      Log::Fatal("Screen UI CanvasGroup 无效。");
      return;
    }
  }
  for (int i = 0; i < 3; ++i) screenGroups_[i] = groups[i];
  adMiniGameGroup_ = groups[3];
  if (!Part<engine::CanvasScaler>(setup.sceneCanvas)) {
    Log::Fatal("Scene UI Canvas Scaler 无效。");
    return;
  }
  if (!Part<engine::GraphicRaycaster>(setup.sceneCanvas)) {
    Log::Fatal("Scene UI GraphicRaycaster 无效。");
    return;
  }
  sceneGroup_ = Part<engine::CanvasGroup>(setup.sceneCanvas);
  if (!sceneGroup_) {
    Log::Fatal("Scene UI CanvasGroup 无效。");
    return;
  }
  // Set last, so it is true only when each check above has passed.
  complete_ = true;
}

// Skips dead records but keeps UIs that are already queued for closing, unlike GetUIs, which
// leaves those out.
std::vector<PrefabInstanceGOBehaviour*> UIManager::Live(const std::vector<Tracked>& list) {
  std::vector<PrefabInstanceGOBehaviour*> out;
  for (const Tracked& ui : list)
    if (ui.alive()) out.push_back(ui.ref.Get());
  return out;
}

UIWaitingBehaviour* UIManager::WaitingUI() const { return waitingUI_.Get(); }

void UIManager::Update() {
  if (!complete_) return;
  OpenNextQueuedModalUI();
  DestroyPendingUIs();
}

// ---- opening ------------------------------------------------------------------------

UIManager::Tracked UIManager::Opened(PrefabInstanceGOBehaviour* ui, UIType uiType, bool isModal) {
  // The event goes out before the caller stores the returned record, so a listener that looks the
  // new UI up by path will not find it yet.
  Tracked tracked = Track(ui);
  if (ui && screenOpened.Count() > 0) screenOpened.Emit({ui->ABPath, ui->AssetName, uiType, isModal});
  return tracked;
}

// Compares keys rather than objects, so a record is still recognised after its object has gone.
bool UIManager::IsPending(const Tracked& ui) const {
  return std::any_of(unloadUIList_.begin(), unloadUIList_.end(), [&](const Tracked& t) { return t.key == ui.key; });
}

// Frees the slot when the modal UI died without passing through the closing queue, as after
// RemoveUI. If the dead UI is still pending, the slot is left for DestroyPendingUIs to clear, so
// that it is still reported there as the modal one.
void UIManager::ReleaseStaleModalSlot() {
  if (curModalUIInfo_ && !curModalUI_.alive() && !(curModalUI_.key && IsPending(curModalUI_))) {
    curModalUI_ = {};
    curModalUIInfo_.reset();
  }
}

// Three states count as taken: a modal being loaded, a modal alive, and a modal that has died but
// whose info has not been cleared yet.
bool UIManager::ModalSlotTaken() const { return modalOpening_ || curModalUI_.alive() || curModalUIInfo_ != nullptr; }

// For both screen types the layer alone picks the canvas, so an ad mini-game screen reaches its
// own canvas only with the AdMiniGame layer. Layers without a case fall back to the first canvas.
// Scene ignores the layer, and None gives nullptr, which OpenUISync refuses.
engine::Canvas* UIManager::CanvasOf(UIType uiType, UILayerType layer) const {
  switch (uiType) {
    case UIType::Screen:
    case UIType::AdMiniGameScreen:
      if (layer == UILayerType::Second) return screenCanvases_[1].Get();
      if (layer == UILayerType::Third) return screenCanvases_[2].Get();
      if (layer == UILayerType::AdMiniGame) return adMiniGameCanvas_.Get();
      return screenCanvases_[0].Get();
    case UIType::Scene:
      return sceneCanvas_.Get();
    case UIType::None:
      break;
  }
  return nullptr;
}

// Loads, sets up and records one UI. A nullptr result does not tell failure from waiting: a modal
// request put in the queue returns nullptr too and opens in a later queue step.
engine::GameObject* UIManager::OpenUISync(UIType uiType, UILayerType layer, const std::string& abPath,
                                          const std::string& assetName, bool isModal, int priority,
                                          const engine::lua::Table& luaParams) {
  if (!complete_) return nullptr;
  if (isModal) {
    // Done before the test below, otherwise a request would queue behind a modal UI that no longer
    // exists.
    ReleaseStaleModalSlot();
    if (blockModalUIsSwitch_ || ModalSlotTaken()) {
      modalUIInfoList_.push_back(
          std::make_shared<UIInfo>(uiType, abPath, assetName, true, priority, luaParams, nullptr, layer));
      // The lowest Priority opens first, and the stable sort keeps equal ones in order of arrival.
      // Adding priority 2 to a queue of 1, 3, 3 gives 1, 2, 3, 3.
      std::stable_sort(modalUIInfoList_.begin(), modalUIInfoList_.end(),
                       [](const auto& a, const auto& b) { return a->Priority < b->Priority; });
      return nullptr;
    }
  }
  engine::Canvas* canvas = CanvasOf(uiType, layer);
  if (!canvas) {
    if (engine::Engine::Current().application().isEditor())
      engine::EngineLog::Error("uiType 配置错误，无法找到匹配的根节点");
    return nullptr;
  }
  // The slot stays held while the template's Lua "Awake" runs inside the load.
  bool holdsSlot = isModal && uiType == UIType::Screen;
  // A modal requested from that "Awake" thus goes to the queue instead of opening over this one.
  // Modal requests of other types wait for the slot like the rest but do not occupy it.
  if (holdsSlot) modalOpening_ = true;
  engine::GameObject* instance =
      asset_ ? asset_->LoadPrefabSync(abPath, assetName, canvas->transform(), luaParams) : nullptr;
  // Cleared before the result is tested, so a failed load does not block later modal screens.
  if (holdsSlot) modalOpening_ = false;
  if (!instance) {
    Log::Error("打开UI失败! " + abPath + ", " + assetName);
    return nullptr;
  }
  // A raycaster works on a canvas of its own: the screen becomes a nested canvas that
  // keeps its parent's sorting.
  if (!instance->GetComponent<engine::Canvas>()) instance->AddComponent<engine::Canvas>();
  instance->AddComponent<QZGraphicRaycaster>()->uiType = uiType;
  auto* luaBehaviour = instance->GetComponent<LuaBehaviour>();
  auto* marker = instance->GetComponent<PrefabInstanceGOBehaviour>();
  // A prefab without a LuaBehaviour counts as a main UI; one with it must be of type UIMain.
  // Others are returned to the caller but stay unrecorded: no opened event, and CloseUI and the
  // lookups do not find them. Modal screens skip this test.
  auto tracksAsMain = [&] { return !luaBehaviour || luaBehaviour->PrefabType() == PrefabType::UIMain; };
  switch (uiType) {
    case UIType::Screen:
      ResetAnchoredPosition(instance);
      if (isModal) {
        // The slot and the LuaBehaviour share this one info object, and its presence also marks
        // the slot as taken.
        curModalUIInfo_ =
            std::make_shared<UIInfo>(UIType::Screen, abPath, assetName, true, priority, luaParams, nullptr, layer);
        if (luaBehaviour) luaBehaviour->SetUIInfo(curModalUIInfo_);
        curModalUI_ = Opened(marker, UIType::Screen, true);
        return instance;
      }
      if (luaBehaviour)
        luaBehaviour->SetUIInfo(
            std::make_shared<UIInfo>(UIType::Screen, abPath, assetName, false, priority, luaParams, nullptr, layer));
      if (tracksAsMain() && marker) unModalUIList_.push_back(Opened(marker, UIType::Screen, false));
      return instance;
    case UIType::Scene:
      // Shrinks UI units to scene size: a panel 500 units wide measures 5 in its parent's space.
      instance->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
      if (luaBehaviour)
        luaBehaviour->SetUIInfo(
            std::make_shared<UIInfo>(UIType::Scene, abPath, assetName, isModal, priority, luaParams, nullptr, layer));
      if (tracksAsMain() && marker) sceneUIList_.push_back(Opened(marker, UIType::Scene, isModal));
      return instance;
    case UIType::AdMiniGameScreen:
      // Without a LuaBehaviour the instance is returned unrecorded. With one it is recorded
      // whatever its prefab type, in the same list as non-modal screens, so CloseAllUnModalUIs
      // closes it too.
      if (!luaBehaviour) return instance;
      luaBehaviour->SetUIInfo(std::make_shared<UIInfo>(UIType::AdMiniGameScreen, abPath, assetName, false, priority,
                                                       luaParams, nullptr, layer));
      if (marker) unModalUIList_.push_back(Opened(marker, UIType::AdMiniGameScreen, false));
      return instance;
    case UIType::None:
      break;
  }
  return instance;
}

void UIManager::OpenUIAsync(UIType, UILayerType, const std::string&, const std::string&, bool, int,
                            const engine::lua::Table&, UIOverCallback) {
  engine::EngineLog::Error("调用异常，请查看堆栈处描述");
}

// Opens at most one request per call, and only when modals are not blocked and the slot is free.
void UIManager::OpenNextQueuedModalUI() {
  if (!complete_) return;
  ReleaseStaleModalSlot();
  if (blockModalUIsSwitch_ || ModalSlotTaken() || modalUIInfoList_.empty()) return;
  // Holds its own reference, because the entry is erased next and the open reads its strings from
  // it. Lua run by the load may also change the list. Once taken off, a request whose load fails
  // is not retried.
  std::shared_ptr<UIInfo> next = modalUIInfoList_.front();
  modalUIInfoList_.erase(modalUIInfoList_.begin());
  if (next->OverCallback) {
    OpenUIAsync(next->UIType, next->uiLayerType, next->ABPath, next->AssetName, true, next->Priority, next->LuaParams,
                next->OverCallback);
    return;
  }
  // A queued request opens as a modal screen whatever type it asked for.
  OpenUISync(UIType::Screen, next->uiLayerType, next->ABPath, next->AssetName, true, next->Priority, next->LuaParams);
}

// Places a UI under a parent chosen by the caller. It enters no list, takes no modal slot and
// raises no opened event, so CloseUI will not find it and the caller has to remove it, for
// instance with RemoveUI.
engine::GameObject* UIManager::AddUISync(UIType uiType, const std::string& abPath, const std::string& assetName,
                                         engine::Transform* parent, const engine::lua::Table& luaParams) {
  if (!complete_ || !asset_) return nullptr;
  engine::GameObject* instance = asset_->LoadPrefabSync(abPath, assetName, parent, luaParams);
  if (!instance) return nullptr;
  if (auto* luaBehaviour = instance->GetComponent<LuaBehaviour>())
    luaBehaviour->SetUIInfo(std::make_shared<UIInfo>(uiType, abPath, assetName, false, -1, luaParams));
  return instance;
}

void UIManager::AddUIAsync(UIType uiType, const std::string& abPath, const std::string& assetName,
                           engine::Transform* parent, const engine::lua::Table& luaParams,
                           UIOverCallback overCallback) {
  if (!complete_ || !asset_) return;
  // The callback captures its values and not the manager, so it does not depend on the manager
  // still existing when the load ends.
  asset_->LoadPrefabAsync(
      abPath, assetName, parent, luaParams,
      [uiType, luaParams, overCallback](const std::string& path, const std::string& name,
                                        engine::GameObject* instance) {
        // A failed load ends here, and overCallback is not called. On success the info is set
        // first, so the callback meets a UI that already has it.
        if (!instance) return;
        if (auto* luaBehaviour = instance->GetComponent<LuaBehaviour>())
          luaBehaviour->SetUIInfo(std::make_shared<UIInfo>(uiType, path, name, false, -1, luaParams, overCallback));
        if (overCallback) overCallback(path, name, instance);
      });
}

// ---- closing ------------------------------------------------------------------------

bool UIManager::IsNeverClose(const engine::GameObject* object) const {
  // The null test comes first, since a stored reference that yields null would otherwise match a
  // null object.
  return object && std::any_of(neverCloseUIList_.begin(), neverCloseUIList_.end(),
                               [&](const auto& ref) { return ref.Get() == object; });
}

// The alive test must stay first because the rest dereferences the record. Several open UIs can
// share one path and name, so a match is not unique.
bool UIManager::Matches(const Tracked& ui, const std::string& abPath, const std::string& assetName) const {
  return ui.alive() && ui.ref->ABPath == abPath && ui.ref->AssetName == assetName;
}

// Puts a living UI in the closing queue once. A second request for the same UI is ignored and does
// not change the rightNow flag set by the first. The flag is only stored here; the destruction
// waits for the next pass.
void UIManager::Enqueue(const Tracked& ui, bool rightNow) {
  if (!ui.alive() || IsNeverClose(ui.object()) || IsPending(ui)) return;
  ui.ref->RightNowDestroyOnAsset = rightNow;
  unloadUIList_.push_back(ui);
}

// Finds the record of an object and removes dead records when it meets one on the way. The result
// points into the list and is valid only until the list changes, so CloseUI copies it at once.
const UIManager::Tracked* UIManager::FindIn(std::vector<Tracked>& list, const engine::GameObject* uiGO) {
  const Tracked* found = nullptr;
  bool metDead = false;
  for (const Tracked& ui : list) {
    if (!ui.alive()) {
      metDead = true;
      continue;
    }
    if (ui.object() == uiGO) {
      found = &ui;
      break;
    }
  }
  if (!metDead) return found;
  // Erasing shifts the elements, so the match is found again by key. In a list of dead, A, B the
  // record of A moves from index 1 to 0, and the old pointer would then show B.
  Tracked copy = found ? *found : Tracked{};
  std::erase_if(list, [](const Tracked& ui) { return !ui.alive(); });
  if (!found) return nullptr;
  for (const Tracked& ui : list)
    if (ui.key == copy.key) return &ui;
  return nullptr;
}

void UIManager::CloseUI(engine::GameObject* uiGO, bool rightNow) {
  if (!complete_ || !uiGO || IsNeverClose(uiGO)) return;
  Tracked record;
  if (curModalUI_.alive() && curModalUI_.object() == uiGO)
    record = curModalUI_;
  else if (const Tracked* found = FindIn(unModalUIList_, uiGO))
    record = *found;
  else if (const Tracked* inScene = FindIn(sceneUIList_, uiGO))
    record = *inScene;
  // An object found in neither the slot nor the lists leaves the record empty, and the call has no
  // effect.
  if (!record.alive() || IsPending(record)) return;
  record.ref->RightNowDestroyOnAsset = rightNow;
  unloadUIList_.push_back(record);
  if (rightNow) {
    // The queue step runs first, so a closed modal screen frees the slot only in the
    // pass: the next queued one opens at the next Update.
    OpenNextQueuedModalUI();
    // The pass works from the end of the queue and destroys at least one, so the UI just added
    // goes ahead of older ones still waiting.
    DestroyPendingUIs();
  }
}

void UIManager::CloseUIs(UIType uiType, const std::string& abPath, const std::string& assetName, bool rightNow) {
  if (!complete_) return;
  std::vector<Tracked> candidates;
  if (uiType == UIType::Screen) {
    // Waiting requests for the same prefab are dropped as well, or it would appear again once the
    // slot came free.
    std::erase_if(modalUIInfoList_,
                  [&](const auto& info) { return info->ABPath == abPath && info->AssetName == assetName; });
    // When the modal screen matches, non-modal copies with the same path and name stay open.
    if (Matches(curModalUI_, abPath, assetName)) {
      candidates.push_back(curModalUI_);
    } else {
      for (const Tracked& ui : unModalUIList_)
        if (Matches(ui, abPath, assetName)) candidates.push_back(ui);
    }
  } else {
    for (const Tracked& ui : sceneUIList_)
      if (Matches(ui, abPath, assetName)) candidates.push_back(ui);
  }
  for (const Tracked& ui : candidates) Enqueue(ui, rightNow);
}

void UIManager::CloseAllModalUIs(bool rightNow) {
  if (!complete_) return;
  // Queues the current modal for closing; it keeps the slot until the destroy pass. Requests still
  // waiting are discarded unopened.
  Enqueue(curModalUI_, rightNow);
  modalUIInfoList_.clear();
}

void UIManager::CloseAllUnModalUIs(bool rightNow) {
  if (!complete_) return;
  std::vector<Tracked> all = unModalUIList_;
  for (const Tracked& ui : all) Enqueue(ui, rightNow);
}

void UIManager::CloseAllSceneUIs(bool rightNow) {
  if (!complete_) return;
  std::vector<Tracked> all = sceneUIList_;
  for (const Tracked& ui : all) Enqueue(ui, rightNow);
}

void UIManager::CloseAllUIs(UIType uiType, bool rightNow) {
  if (uiType == UIType::Screen) {
    CloseAllModalUIs(rightNow);
    CloseAllUnModalUIs(rightNow);
  } else {
    CloseAllSceneUIs(rightNow);
  }
}

void UIManager::CloseAllUisSync() {
  if (!complete_) return;
  // This also empties the modal request list, so the queue step below has nothing left to open.
  CloseAllModalUIs(true);
  CloseAllUnModalUIs(true);
  CloseAllSceneUIs(true);
  int budget = destroyMaxNumPerFrame_;
  // Raises the limit for this one pass. With 130 UIs pending, 100 go now and 30 are left for later
  // Updates under the restored budget.
  destroyMaxNumPerFrame_ = 100;
  OpenNextQueuedModalUI();
  DestroyPendingUIs();
  destroyMaxNumPerFrame_ = budget;
}

// Destroys directly, without the pending queue, the never-close check or the closed event. A
// tracked UI leaves a dead record behind, which ReleaseStaleModalSlot or FindIn cleans up later.
void UIManager::RemoveUI(engine::GameObject* uiGO) {
  if (uiGO) uiGO->world().Destroy(uiGO);
}

void UIManager::DestroyPendingUIs() {
  int destroyed = 0;
  auto dropFrom = [](std::vector<Tracked>& list, const engine::LifeToken* key) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Tracked& t) { return t.key == key; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  };
  // Runs from the newest entry to the oldest, so erasing entry i does not shift those still to be
  // visited. What exceeds the budget stays for the next pass.
  for (size_t i = unloadUIList_.size(); i-- > 0;) {
    // A copy, because the entry is erased from the queue before the record is last used.
    Tracked ui = unloadUIList_[i];
    UIScreenEvent closed{"", "", UIType::Screen, false};
    if (curModalUI_.key && ui.key == curModalUI_.key) {
      curModalUI_ = {};
      curModalUIInfo_.reset();
      closed.isModal = true;
    } else if (!dropFrom(unModalUIList_, ui.key) && dropFrom(sceneUIList_, ui.key)) {
      // Reached only when the key was not among the screens but was in the scene list; otherwise
      // the event keeps the type Screen.
      closed.uiType = UIType::Scene;
    }
    // By now the slot or list has been updated too, so listeners of the closed event no longer
    // find this UI through the lookups, and a modal slot it held is free.
    unloadUIList_.erase(unloadUIList_.begin() + static_cast<std::ptrdiff_t>(i));
    engine::GameObject* object = ui.object();
    // Records whose object is already gone are dropped without an event and do not count against
    // the budget.
    if (!object) {
      engine::EngineLog::Warning("UI关闭时prefab已不存在,重置游戏APP可忽略该警告...  运行时遇到需要检测逻辑!!!");
      continue;
    }
    if (screenClosed.Count() > 0) {
      // Read before the destruction, while the component holding the names still exists.
      closed.abPath = ui.ref->ABPath;
      closed.assetName = ui.ref->AssetName;
      screenClosed.Emit(closed);
    }
    object->world().Destroy(object);
    // Tested after the destruction: a budget of 0 or less still destroys one.
    if (++destroyed >= destroyMaxNumPerFrame_) break;
  }
}

// ---- lookups ------------------------------------------------------------------------

engine::GameObject* UIManager::GetUI(UIType uiType, const std::string& abPath, const std::string& assetName) {
  // Both screen types search the modal slot first, then the non-modal list from the earliest
  // opened. A UI queued for closing counts as closed even while its object is still there.
  if (uiType == UIType::Screen || uiType == UIType::AdMiniGameScreen) {
    if (Matches(curModalUI_, abPath, assetName) && !IsPending(curModalUI_)) return curModalUI_.object();
    for (const Tracked& ui : unModalUIList_)
      if (Matches(ui, abPath, assetName) && !IsPending(ui)) return ui.object();
    return nullptr;
  }
  for (const Tracked& ui : sceneUIList_)
    if (Matches(ui, abPath, assetName) && !IsPending(ui)) return ui.object();
  return nullptr;
}

std::vector<engine::GameObject*> UIManager::GetUIs(UIType uiType, const std::string& abPath,
                                                   const std::string& assetName) {
  std::vector<engine::GameObject*> uis;
  GetUIs(uiType, abPath, assetName, uis);
  return uis;
}

void UIManager::GetUIs(UIType uiType, const std::string& abPath, const std::string& assetName,
                       std::vector<engine::GameObject*>& uis) {
  // Earlier contents of the caller's vector are discarded, also when nothing matches.
  uis.clear();
  auto add = [&](const Tracked& ui) {
    if (Matches(ui, abPath, assetName) && !IsPending(ui)) uis.push_back(ui.object());
  };
  if (uiType == UIType::Screen) {
    add(curModalUI_);
    for (const Tracked& ui : unModalUIList_) add(ui);
  } else {
    for (const Tracked& ui : sceneUIList_) add(ui);
  }
}

// Also true for a request that is still waiting in the queue and has not been shown.
bool UIManager::IsUIExistInModalUIs(UIType uiType, const std::string& abPath, const std::string& assetName) {
  if (uiType != UIType::Screen) return false;
  if (Matches(curModalUI_, abPath, assetName) && !IsPending(curModalUI_)) return true;
  return std::any_of(modalUIInfoList_.begin(), modalUIInfoList_.end(),
                     [&](const auto& info) { return info->ABPath == abPath && info->AssetName == assetName; });
}

// ---- waiting spinner and toast ------------------------------------------------------

void UIManager::AddWaitingRef() {
  if (++waitingUIRefCount_ <= 0) return;
  if (!waitingUI_) {
    engine::GameObject* instance =
        OpenUISync(UIType::Screen, UILayerType::Third, waitingABPath_, waitingAssetName_, false, -1);
    if (!instance) {
      Log::Error("WaitingUIGO 无效。");
      return;
    }
    auto* waiting = instance->GetComponent<UIWaitingBehaviour>();
    if (!waiting) {
      Log::Error("WaitingUI 无效。");
      return;
    }
    waitingUI_ = waiting;
    // Keeps the closing methods from taking the spinner along with the other non-modal screens, as
    // in CloseAllUnModalUIs.
    neverCloseUIList_.emplace_back(instance);
  }
  waitingUI_->SetVisible(true);
}

// Hides the spinner when the last user leaves: from 2 to 1 it stays, from 1 to 0 it goes. A
// surplus call at 0 is clamped back to 0, so it cannot cancel a later AddWaitingRef.
void UIManager::SubWaitingRef() {
  int before = waitingUIRefCount_--;
  bool hide = false;
  if (waitingUIRefCount_ < 0) {
    waitingUIRefCount_ = 0;
    hide = true;
  } else if (waitingUIRefCount_ == 0 && before == 1) {
    hide = true;
  }
  if (hide && waitingUI_) waitingUI_->SetVisible(false);
}

bool UIManager::IsWaitingVisible() { return waitingUI_ && waitingUI_->IsVisible(); }

void UIManager::SetWaitingDescText(const std::string& text) {
  // Before the first successful AddWaitingRef there is no panel, and the text is dropped rather
  // than kept for later.
  if (waitingUI_) waitingUI_->SetWaitingDescText(text);
}

void UIManager::ShowFloatWords(const std::string& /*text*/, float duration, std::function<void()> overCallback) {
  // The toast's request: its text, its duration (0 for the default) and its callback
  // would go to the panel once it opens; the asynchronous open refuses, so none does.
  [[maybe_unused]] float shown = duration == 0 ? floatWordsDuration_ : duration;
  OpenUIAsync(UIType::Screen, UILayerType::Third, floatWordsABPath_, floatWordsAssetName_, false, -1, {},
              overCallback ? UIOverCallback([overCallback](const std::string&, const std::string&,
                                                           engine::GameObject*) { overCallback(); })
                           : UIOverCallback());
}

// ---- layers -------------------------------------------------------------------------

engine::CanvasGroup* UIManager::CanvasGroupOf(UILayerType layer) const {
  // The result can be null when the constructor stopped early, so the show and hide methods test
  // it.
  switch (layer) {
    case UILayerType::Scene:
      return sceneGroup_.Get();
    case UILayerType::Frist:
      return screenGroups_[0].Get();
    case UILayerType::Second:
      return screenGroups_[1].Get();
    case UILayerType::Third:
      return screenGroups_[2].Get();
    case UILayerType::AdMiniGame:
      return adMiniGameGroup_.Get();
  }
  return nullptr;
}

// Fades only the alpha of the layer; its UIs stay open and recorded.
void UIManager::HideCanvasByLayer(UILayerType layer, bool isNow) {
  engine::CanvasGroup* group = CanvasGroupOf(layer);
  if (!group) return;
  engine::TweenRunner& tweens = engine::Engine::Current().tweens();
  const char* id = UILayerTypeName(layer);
  // The layer name serves as the tween id, so a layer has one fade at a time. Without the kill, a
  // running fade would go on writing alpha, even over the immediate 0 below.
  tweens.Kill(id);
  if (isNow) {
    group->alpha = 0;
    return;
  }
  // Starts from 1 whatever the current alpha, so hiding a layer halfway through its fade-in at 0.5
  // first jumps to full.
  engine::TweenFloat(tweens, 1, 0, 0.2f, [group](float a) { group->alpha = a; }).SetTarget(group).SetId(id);
}

void UIManager::ShowCanvasByLayer(UILayerType layer) {
  engine::CanvasGroup* group = CanvasGroupOf(layer);
  if (!group) return;
  engine::TweenRunner& tweens = engine::Engine::Current().tweens();
  const char* id = UILayerTypeName(layer);
  tweens.Kill(id);
  engine::TweenFloat(tweens, 0, 1, 0.2f, [group](float a) { group->alpha = a; }).SetTarget(group).SetId(id);
}

void UIManager::ResetAnchoredPosition(engine::GameObject* uiGO) {
  if (!uiGO) return;
  // An object with a plain transform has no anchored position and is left as it is.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(uiGO->transform())) rect->anchoredPosition = {0, 0};
}

void UIManager::SetMainFont(engine::Object*, float, engine::GameObject*) {}

}  // namespace kestrin::runtime
