/*
 * Opens, appends, finds and closes mini UIs. A screen UI takes the single modal slot or joins the
 * un-modal list, a scene UI joins its own list, and modal requests that find the slot taken wait
 * in a queue ordered by priority. Loaded roots get a marker holding their info, which the searches
 * read. A gentle close calls the UI's Lua Close or lists it for unloading. Update then does the
 * frame's work in a fixed order, from dropping dead entries and opening a queued modal UI to
 * destroying a few listed ones.
 */
#include "mini_runtime/ui/mini_ui_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/input/key_source.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/core/events/mini_event_component.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/extensions/mini_kestrin_engine_extensions.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"
#include "mini_runtime/lua/mini_lua_component.h"
#include "mini_runtime/ui/mini_ui_component.h"

namespace kestrin::mini {
namespace {

using engine::GameObject;
namespace lua = engine::lua;

// The same template opened and appended counts as two different UIs because of IsAppend. UIType is
// not compared; callers narrow by it when they choose which lists to search.
bool SameIdentity(const MiniUIInfo& a, const MiniUIInfo& b) {
  return a.IsAppend == b.IsAppend && a.ABPath == b.ABPath && a.AssetName == b.AssetName;
}

// Calls `name` of the class with the class, when it has such a function.
void CallClass(const lua::Table& luaClass, const char* name) {
  if (!luaClass.IsValid()) return;
  lua::Value function = luaClass.Get(std::string(name));
  // The class is passed as the first argument, as in a Lua call with a colon, so the function
  // finds it in self.
  if (function.IsFunction()) lua::Function(function).Call(luaClass);
}

// The engine's orientation name as its code; 0 for an unknown one.
int OrientationCode(const std::string& name) {
  static const char* const kNames[] = {"Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight"};
  // Codes start at 1 to leave 0 for unknown names: "LandscapeLeft" gives 3.
  for (int code = 1; code <= 4; ++code)
    if (name == kNames[code - 1]) return code;
  return 0;
}

template <class List>
void Erase(List& list, const void* item) {
  // Compares addresses only, so `item` may belong to an object that is being destroyed. remove_if
  // moves the kept entries forward and erase cuts off the rest; an item not in the list changes
  // nothing.
  list.erase(std::remove_if(list.begin(), list.end(), [item](const auto& e) { return e.Get() == item; }), list.end());
}

}  // namespace

// Any early return leaves ready_ false, and then opening, adding and Update do nothing. Both
// canvases need a scaler, a raycaster and a canvas group for the manager to become ready.
MiniUIManager::MiniUIManager(MiniAssetComponent* assetComponent, MiniUIComponent* uiComponent, const Settings& settings,
                             int destroyMaxNumPerFrame, float floatWordsDuration)
    : DestroyMaxNumPerFrame(destroyMaxNumPerFrame),
      FloatWordsDuration(floatWordsDuration),
      asset_(assetComponent),
      ui_(uiComponent),
      settings_(settings) {
  if (!asset_) return;
  for (engine::Canvas* canvas : {settings_.screen.Get(), settings_.scene.Get()}) {
    if (!canvas) return;
    GameObject* object = canvas->gameObject();
    auto* scaler = object->GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    // Only the screen canvas is scaled to the design resolution. It comes first in the loop, so
    // its scaler is already set when the scene canvas is checked.
    if (canvas == settings_.screen.Get()) {
      scaler->referenceResolution = settings_.screenDesignedResolution;
      scaler->matchWidthOrHeight = settings_.screenWidthHeightMatchValue;
    }
    if (!object->GetComponent<engine::GraphicRaycaster>() || !object->GetComponent<engine::CanvasGroup>()) return;
  }
  ready_ = true;
}

MiniUIManager::~MiniUIManager() = default;

lua::Table MiniUIManager::LuaClassOf(GameObject* ui) {
  auto* behaviour = ui ? ui->GetComponent<MiniLuaBehaviour>() : nullptr;
  if (!behaviour) return {};
  // The view is the fallback when the behaviour has no valid class table. Without a behaviour the
  // result is an invalid table, which callers must test before indexing.
  lua::Table luaClass = behaviour->luaClass();
  return luaClass.IsValid() ? luaClass : behaviour->luaClassView();
}

engine::Transform* MiniUIManager::CanvasFor(const MiniUIInfo& info) const {
  // Each type other than Screen, None included, goes to the scene canvas, in line with how the
  // open methods choose the place.
  engine::Canvas* canvas = info.UIType == MiniUIType::Screen ? settings_.screen.Get() : settings_.scene.Get();
  return canvas ? canvas->gameObject()->transform() : nullptr;
}

void MiniUIManager::Queue(const Info& info) {
  modalQueue_.push_back(info);
  // Lower numbers open first, and the stable sort keeps equal ones in request order. Adding
  // priority 0 to a queue of -1 and 5 gives -1, 0, 5, so an info with the default of -1 goes ahead
  // of 0.
  std::stable_sort(modalQueue_.begin(), modalQueue_.end(),
                   [](const Info& a, const Info& b) { return a->Priority < b->Priority; });
}

// Gives a loaded root its own canvas, so that its ZOrder sorts it independently of its siblings,
// then records it in the modal slot or a list and attaches the info that searches and closing
// depend on.
void MiniUIManager::SetUpCanvas(GameObject* go, const Info& info, Place place) {
  if (place == Place::Scene) go->transform()->SetLocalScale({1, 1, 1});
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayerName = info->UIType == MiniUIType::Screen ? "__MiniUI" : "Default";
  canvas->sortingOrder = info->ZOrder;
  auto* raycaster = go->AddComponent<engine::GraphicRaycaster>();
  raycaster->blockingMask = info->BlockingMaskValue;
  raycaster->blockingObjects = info->BlockingObjects;
  go->AddComponent<engine::CanvasGroup>();
  auto* marker = go->GetComponent<Marker>();
  if (place == Place::Modal) {
    curModalUI_ = marker;
    // Remembers that the slot was really filled. An empty reference alone could also mean that
    // nothing is open or that a load is still running; DropDead needs to tell these apart.
    modalOpen_ = true;
  } else {
    (place == Place::UnModal ? unModal_ : sceneUIs_).emplace_back(marker);
  }
  auto* uiMarker = MiniKestrinEngineExtensions::_GetOrAddComponent<MiniUIInstanceGOBehaviour>(*go);
  uiMarker->UIInfo = place == Place::Modal ? curModalUIInfo_ : info;
}

GameObject* MiniUIManager::OpenUISyncByInfo(const Info& info) {
  if (!ready_ || !info) return nullptr;
  // IsModal counts for screen UIs only; a scene UI with the flag set is still handled as a scene
  // UI.
  Place place = info->UIType != MiniUIType::Screen ? Place::Scene : info->IsModal ? Place::Modal : Place::UnModal;
  if (place == Place::Modal) {
    // The slot is taken when a modal UI is open and also while one is loading, which shows only in
    // curModalUIInfo_. The switch makes requests wait even when the slot is free.
    if (BlockModalUIsSwitch || CurModalUI() || curModalUIInfo_) {
      Queue(info);
      return nullptr;
    }
    curModalUIInfo_ = info;
  }
  GameObject* go = asset_->LoadPrefabSync(info->ABPath, info->AssetName, CanvasFor(*info), info->LuaParams);
  if (!go) {
    // Gives back the reservation after a failed load; otherwise later modal requests would queue
    // behind a UI that does not exist. The comparison keeps it from clearing a reservation made
    // for another info.
    if (place == Place::Modal && curModalUIInfo_ == info) curModalUIInfo_ = nullptr;
    return nullptr;
  }
  SetUpCanvas(go, info, place);
  return go;
}

void MiniUIManager::OpenUIAsyncByInfo(const Info& info) {
  if (!ready_ || !info) return;
  Place place = info->UIType != MiniUIType::Screen ? Place::Scene : info->IsModal ? Place::Modal : Place::UnModal;
  if (place == Place::Modal) {
    if (BlockModalUIsSwitch || CurModalUI() || curModalUIInfo_) {
      Queue(info);
      return;
    }
    // Reserved before the load starts, so a second modal request made while this one is loading
    // goes to the queue instead of filling the slot too.
    curModalUIInfo_ = info;
  }
  // Observes a token owned by the manager. The load may finish after the manager is gone, and the
  // callback must find that out before it uses `this`.
  std::weak_ptr<const bool> alive = alive_;
  asset_->LoadPrefabAsync(info->ABPath, info->AssetName, CanvasFor(*info), info->LuaParams,
                          [this, alive, info, place](const MiniPrefabLoadManager::Record& record, GameObject* go) {
                            if (alive.expired()) return;
                            if (!go) {
                              // A failed load frees the slot but does not call OverCallback.
                              if (place == Place::Modal && curModalUIInfo_ == info) curModalUIInfo_ = nullptr;
                              return;
                            }
                            // Set up before the callback runs, so a script can already find or
                            // close the UI from inside it.
                            SetUpCanvas(go, info, place);
                            if (info->OverCallback)
                              info->OverCallback(record->ABPath, record->AssetName, LuaClassOf(go), go);
                          });
}

void MiniUIManager::Appended(GameObject* go, const Info& info, engine::Transform* parent) {
  auto* uiMarker = MiniKestrinEngineExtensions::_GetOrAddComponent<MiniUIInstanceGOBehaviour>(*go);
  // Written to the shared info itself, so that a later search with the same info matches the
  // appended UI; identity includes this flag.
  info->IsAppend = true;
  uiMarker->UIInfo = info;
  uiMarker->Masters.clear();
  uiMarker->HasMasters = true;
  // Walks from the parent to the root and collects each marked template: for a button inside a
  // panel inside a window, the panel comes first, then the window. DestroyUIInstance later
  // notifies them in this order.
  for (GameObject* up = parent ? parent->gameObject() : nullptr; up; up = up->parent())
    if (auto* master = up->GetComponent<Marker>()) uiMarker->Masters.emplace_back(master);
}

GameObject* MiniUIManager::AddUISyncByInfo(const Info& info, engine::Transform* parent) {
  // Adding bypasses the modal slot, the queue and the open lists. An appended UI is found again by
  // searching beneath the open UI that contains it.
  if (!ready_ || !info) return nullptr;
  GameObject* go = asset_->LoadPrefabSync(info->ABPath, info->AssetName, parent, info->LuaParams);
  if (go) Appended(go, info, parent);
  return go;
}

void MiniUIManager::AddUIAsyncByInfo(const Info& info, engine::Transform* parent) {
  if (!ready_ || !info) return;
  std::weak_ptr<const bool> alive = alive_;
  // The parent may be destroyed while the load is running. The reference then gives null, and the
  // UI is recorded without masters instead of following a dangling pointer.
  engine::Ref<engine::Transform> parentRef(parent);
  asset_->LoadPrefabAsync(info->ABPath, info->AssetName, parent, info->LuaParams,
                          [this, alive, info, parentRef](const MiniPrefabLoadManager::Record& record, GameObject* go) {
                            if (alive.expired() || !go) return;
                            Appended(go, info, parentRef.Get());
                            if (info->OverCallback)
                              info->OverCallback(record->ABPath, record->AssetName, LuaClassOf(go), go);
                          });
}

// ---- finding ---------------------------------------------------------------------------

void MiniUIManager::DropDead() {
  // The slot was filled but its UI is gone, so the slot is freed for the queue. A modal UI still
  // loading has modalOpen_ false and keeps its reservation.
  if (modalOpen_ && !curModalUI_) {
    modalOpen_ = false;
    curModalUIInfo_ = nullptr;
  }
  for (Markers* list : {&unModal_, &sceneUIs_, &unload_})
    list->erase(std::remove_if(list->begin(), list->end(), [](const auto& m) { return !m; }), list->end());
}

// Returns a copy, so callers can close UIs, which edits the member lists, while they loop over the
// result. A screen query puts the modal UI first; None gives an empty list.
MiniUIManager::Markers MiniUIManager::OpenUIs(MiniUIType type) const {
  Markers open;
  if (type == MiniUIType::Screen) {
    if (curModalUI_) open.push_back(curModalUI_);
    for (const auto& m : unModal_)
      if (m) open.push_back(m);
  } else if (type == MiniUIType::Scene) {
    for (const auto& m : sceneUIs_)
      if (m) open.push_back(m);
  }
  return open;
}

std::vector<MiniUIInstanceGOBehaviour*> MiniUIManager::Search(MiniUIType type) const {
  std::vector<MiniUIInstanceGOBehaviour*> found;
  // Looks beneath each open UI as well, because appended UIs live there and appear in no list of
  // their own.
  for (const auto& open : OpenUIs(type))
    for (auto* m : open->gameObject()->GetComponentsInChildren<MiniUIInstanceGOBehaviour>(true)) found.push_back(m);
  return found;
}

bool MiniUIManager::IsPending(const Marker* marker) const {
  return std::any_of(unload_.begin(), unload_.end(), [marker](const auto& m) { return m.Get() == marker; });
}

bool MiniUIManager::IsNeverClose(const GameObject* go) const {
  return std::any_of(NeverCloseUIList.begin(), NeverCloseUIList.end(), [go](const auto& g) { return g.Get() == go; });
}

GameObject* MiniUIManager::GetUIByInfo(const MiniUIInfo& target) {
  auto all = GetUIsByInfo(target);
  // The first match follows search order, so with several equal UIs the modal one wins, then the
  // un-modal ones in the order they were listed.
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> MiniUIManager::GetUIsByInfo(const MiniUIInfo& target) {
  std::vector<GameObject*> out;
  // UIs waiting to be destroyed are left out, so one closed gently stops being found at once
  // although its object still exists.
  for (auto* m : Search(target.UIType))
    if (m->UIInfo && SameIdentity(*m->UIInfo, target) && !IsPending(m->gameObject()->GetComponent<Marker>()))
      out.push_back(m->gameObject());
  return out;
}

std::vector<GameObject*> MiniUIManager::GetUIsByUIType(MiniUIType type, bool isAppend) {
  std::vector<GameObject*> out;
  // The type is compared again on each marker, since an appended UI may carry another type than
  // the open UI it sits in.
  for (auto* m : Search(type))
    if (m->UIInfo && m->UIInfo->IsAppend == isAppend && m->UIInfo->UIType == type &&
        !IsPending(m->gameObject()->GetComponent<Marker>()))
      out.push_back(m->gameObject());
  return out;
}

// Path and name decide here; the append flag is ignored. A request still waiting in the queue
// counts as existing, while an open modal UI already listed for unloading does not.
bool MiniUIManager::IsUIExistInModalUIs(const MiniUIInfo& info) {
  if (info.UIType != MiniUIType::Screen) return false;
  if (Marker* modal = CurModalUI();
      modal && modal->ABPath == info.ABPath && modal->AssetName == info.AssetName && !IsPending(modal))
    return true;
  return std::any_of(modalQueue_.begin(), modalQueue_.end(), [&](const Info& queued) {
    return queued->ABPath == info.ABPath && queued->AssetName == info.AssetName;
  });
}

// ---- closing ---------------------------------------------------------------------------

void MiniUIManager::CloseUIByGO(GameObject* targetGO, bool rightNow) {
  if (!targetGO || IsNeverClose(targetGO)) return;
  auto* uiMarker = targetGO->GetComponent<MiniUIInstanceGOBehaviour>();
  if (!uiMarker || !uiMarker->UIInfo) return;
  // Having a marker is not enough: the object must also turn up among the UIs this manager has
  // open, or nothing is closed.
  for (auto* m : Search(uiMarker->UIInfo->UIType))
    if (m->gameObject() == targetGO) return CloseUIInstance(targetGO, rightNow);
}

void MiniUIManager::CloseUIByInfo(const MiniUIInfo& target, bool rightNow) {
  // Acts on the first match and stops there, even if it is on the never-close list. The queue is
  // looked at only when no open UI matches, so with one open and one queued, the first call closes
  // the open one and the queued request stays.
  for (auto* m : Search(target.UIType)) {
    if (!m->UIInfo || !SameIdentity(*m->UIInfo, target)) continue;
    if (!IsNeverClose(m->gameObject())) CloseUIInstance(m->gameObject(), rightNow);
    return;
  }
  if (target.UIType != MiniUIType::Screen) return;
  auto queued = std::find_if(modalQueue_.begin(), modalQueue_.end(),
                             [&](const Info& info) { return SameIdentity(*info, target); });
  if (queued != modalQueue_.end()) modalQueue_.erase(queued);
}

void MiniUIManager::CloseAll(const std::vector<GameObject*>& targets, bool rightNow) {
  // Closing one target can run scripts or destroy another target nested in it. References let the
  // loop skip those that are gone.
  std::vector<engine::Ref<GameObject>> kept(targets.begin(), targets.end());
  for (const auto& go : kept)
    if (go && !IsNeverClose(go.Get())) CloseUIInstance(go.Get(), rightNow);
}

void MiniUIManager::CloseUIsByInfo(const MiniUIInfo& target, bool rightNow) {
  std::vector<GameObject*> targets;
  // Only the open UIs themselves: appended UIs inside them are not reached.
  for (const auto& open : OpenUIs(target.UIType)) {
    auto* m = open->gameObject()->GetComponent<MiniUIInstanceGOBehaviour>();
    if (m && m->UIInfo && SameIdentity(*m->UIInfo, target)) targets.push_back(open->gameObject());
  }
  // Runs backwards so that erasing an entry does not shift those not yet visited: with three
  // queued the indexes are 2, 1, 0.
  if (target.UIType == MiniUIType::Screen)
    for (size_t i = modalQueue_.size(); i-- > 0;)
      if (SameIdentity(*modalQueue_[i], target))
        modalQueue_.erase(modalQueue_.begin() + static_cast<std::ptrdiff_t>(i));
  CloseAll(targets, rightNow);
}

void MiniUIManager::CloseAllModalUIs(bool rightNow) {
  std::vector<GameObject*> targets;
  for (const auto& open : OpenUIs(MiniUIType::Screen)) {
    auto* m = open->gameObject()->GetComponent<MiniUIInstanceGOBehaviour>();
    if (m && m->UIInfo && m->UIInfo->IsModal) targets.push_back(open->gameObject());
  }
  // Cleared before closing starts, so the old requests cannot follow the closed UI, while modal
  // requests made by a script's Close during this call are kept.
  modalQueue_.clear();
  CloseAll(targets, rightNow);
}

void MiniUIManager::CloseAllUnModalUIs(bool rightNow) {
  std::vector<GameObject*> targets;
  for (const auto& open : OpenUIs(MiniUIType::Screen)) {
    auto* m = open->gameObject()->GetComponent<MiniUIInstanceGOBehaviour>();
    if (m && m->UIInfo && !m->UIInfo->IsModal) targets.push_back(open->gameObject());
  }
  CloseAll(targets, rightNow);
}

void MiniUIManager::CloseAllSceneUIs(bool rightNow) {
  std::vector<GameObject*> targets;
  // Takes each listed scene UI without reading its info, unlike the screen variants, which must
  // tell modal from un-modal.
  for (const auto& open : OpenUIs(MiniUIType::Scene)) targets.push_back(open->gameObject());
  CloseAll(targets, rightNow);
}

void MiniUIManager::CloseAllUIs(MiniUIType uiType, bool rightNow) {
  // Everything but Screen falls to the scene branch, so None closes the scene UIs.
  if (uiType == MiniUIType::Screen) {
    CloseAllModalUIs(rightNow);
    CloseAllUnModalUIs(rightNow);
  } else {
    CloseAllSceneUIs(rightNow);
  }
}

// Picks one of four ways: an object without a template marker goes to the prefab manager; rightNow
// destroys at once and skips the Lua Close; a UI with a Lua behaviour has its Close called, which
// decides what follows; any other is listed for unloading.
void MiniUIManager::CloseUIInstance(GameObject* go, bool rightNow) {
  auto* marker = go->GetComponent<Marker>();
  if (!marker) {
    if (MiniPrefabLoadManager* prefabs = asset_ ? asset_->PrefabLoadManager() : nullptr) prefabs->Destroy(go, rightNow);
    return;
  }
  if (rightNow) return DestroyUIInstance(marker, true);
  if (go->GetComponent<MiniLuaBehaviour>()) return CallClass(LuaClassOf(go), "Close");
  AddPrefabInstanceGOBehaviourToUnloadUIList(marker);
}

void MiniUIManager::AddPrefabInstanceGOBehaviourToUnloadUIList(Marker* marker) {
  // Refuses duplicates and null, so scripts may ask for the same UI repeatedly and it still takes
  // one place in the frame's destroy budget.
  if (marker && !IsPending(marker)) unload_.emplace_back(marker);
}

// Marker and info are cleared together, as either one alone would keep the slot taken. The next
// Update can then open a queued modal UI. Callers must pass a real marker, because null equals an
// empty slot.
void MiniUIManager::ForgetUI(Marker* marker) {
  if (marker == curModalUI_.Get()) {
    curModalUI_.Reset();
    modalOpen_ = false;
    curModalUIInfo_ = nullptr;
  } else {
    Erase(unModal_, marker);
    Erase(sceneUIs_, marker);
  }
  Erase(unload_, marker);
}

void MiniUIManager::DestroyUIInstance(Marker* marker, bool immediately) {
  marker->RightNowDestroyOnAsset = true;
  // Done before any script runs, so masters being notified no longer find this UI among the open
  // ones. It also removes the unload entry, which is how DestroyPendingUIs moves on to the next.
  ForgetUI(marker);
  // Held by reference because the masters' scripts below may destroy the object themselves; the
  // test after the loop then ends the method.
  engine::Ref<GameObject> go(marker->gameObject());
  auto* uiMarker = go->GetComponent<MiniUIInstanceGOBehaviour>();
  if (uiMarker && uiMarker->HasMasters) {
    lua::Table appended = LuaClassOf(go.Get());
    // Copied, since a script called in the loop may destroy the marker that owns the list.
    const auto masters = uiMarker->Masters;
    for (const auto& master : masters) {
      if (!master) continue;
      lua::Table masterClass = LuaClassOf(master->gameObject());
      if (!masterClass.IsValid()) continue;
      lua::Value function = masterClass.Get(std::string("OnAddedUIDestroyed"));
      // Tells each living master, nearest first, which class is going away, while the object still
      // exists.
      if (function.IsFunction()) lua::Function(function).Call(masterClass, appended);
    }
  }
  if (!go) return;
  if (immediately)
    go->world().DestroyImmediate(go.Get());
  else
    go->world().Destroy(go.Get());
}

// ---- the frame -------------------------------------------------------------------------

void MiniUIManager::ProcUIs(const Markers& list) {
  // Indexed, with the size read again each turn, because Proc may open or close UIs and change
  // this very list; iterators could be left invalid.
  for (size_t i = 0; i < list.size(); ++i) {
    Marker* m = list[i].Get();
    MiniLuaBehaviour* behaviour = m ? m->LuaBehaviour.Get() : nullptr;
    if (behaviour && behaviour->m_UseProc && m->gameObject()->activeSelf()) behaviour->Proc();
  }
}

void MiniUIManager::OpenNextQueuedModalUI() {
  // The same conditions as in the open methods. Were they not checked first, the request taken out
  // below would just be queued again.
  if (BlockModalUIsSwitch || CurModalUI() || curModalUIInfo_ || modalQueue_.empty()) return;
  Info next = modalQueue_.front();
  // Removed before opening, so that it is not left in the queue while it is being shown. One
  // request is taken per call.
  modalQueue_.erase(modalQueue_.begin());
  if (next->OverCallback)
    OpenUIAsyncByInfo(next);
  else
    OpenUISyncByInfo(next);
}

void MiniUIManager::DestroyPendingUIs() {
  // At least one per frame, so a setting of 0 or less does not stop unloading altogether.
  int budget = std::max(1, DestroyMaxNumPerFrame);
  for (int i = 0; i < budget && !unload_.empty(); ++i) {
    // Works from the newest entry back: with a limit of 2 and five listed, the fifth and fourth go
    // and three wait. Copied because the entry itself is erased during destruction. An empty entry
    // also uses up a turn.
    engine::Ref<Marker> last = unload_.back();
    if (!last) {
      unload_.pop_back();
      continue;
    }
    DestroyUIInstance(last.Get(), false);
  }
}

void MiniUIManager::HandleEscapeKeyUp() {
  if (BlockAllUIsKeyUpSwitch || !engine::KeySource::GetKeyUp(engine::KeySource::kEscape)) return;
  auto* luaHost = MiniKestrinComponentsGroup::GetComponent<MiniLuaComponent>();
  if (!luaHost) return;
  // Without the Lua host and its key function the method ends here, before the top UI is asked to
  // close.
  lua::Function bridge = luaHost->LuaKeysUpFromCSEventDelegate();
  if (!bridge.IsValid()) return;
  std::vector<engine::Ref<GameObject>> candidates;
  for (const auto& open : OpenUIs(MiniUIType::Screen))
    if (open->gameObject()->GetComponent<MiniLuaBehaviour>()) candidates.emplace_back(open->gameObject());
  if (candidates.empty()) return;
  // A UI without an info sorts as 0.
  auto zOrder = [](const engine::Ref<GameObject>& go) {
    auto* m = go->GetComponent<MiniUIInstanceGOBehaviour>();
    return m && m->UIInfo ? m->UIInfo->ZOrder : 0;
  };
  // The top is the highest ZOrder and, among equals, the last collected. With the modal UI at 10
  // and un-modal ones at 10 and 3, the order becomes 3, modal, un-modal, so the un-modal one at 10
  // gets the key.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const auto& a, const auto& b) { return zOrder(a) < zOrder(b); });
  GameObject* top = candidates.back().Get();
  auto* topMarker = top->GetComponent<MiniUIInstanceGOBehaviour>();
  // Only the top UI is considered; if it has not opted in, no lower one is closed in its place.
  // The bridge gets the key in both cases.
  if (topMarker && topMarker->UIInfo && topMarker->UIInfo->CloseOnEscapeKeyUp) CallClass(LuaClassOf(top), "Close");
  bridge.Call(engine::KeySource::kEscape);
}

void MiniUIManager::CheckScreenOrientation() {
  if (!ui_ || !ui_->m_CheckOrientationState) return;
  const engine::ScreenInfo& screen = engine::Engine::Current().application().screen();
  // With all four autorotate flags off, a change of orientation is not reported.
  if (!screen.autorotateToPortrait && !screen.autorotateToPortraitUpsideDown && !screen.autorotateToLandscapeLeft &&
      !screen.autorotateToLandscapeRight)
    return;
  int current = OrientationCode(screen.orientation);
  if (current == ScreenOrientation) return;
  if (MiniEventComponent* events = MiniRoot::Event()) {
    auto objects = std::make_shared<MiniEventObjects>();
    (*objects)["LastOrientation"] = lua::Value::Integer(ScreenOrientation);
    (*objects)["CurOrientation"] = lua::Value::Integer(current);
    (*objects)["BangsWidth"] = lua::Value::Number(UIBangsSize.x);
    (*objects)["BangsHeight"] = lua::Value::Number(UIBangsSize.y);
    // Scripts see the manager as the sender; without an environment C++ listeners get its
    // address.
    lua::Value sender = lua::Value::LightUserdata(this);
    MiniLuaComponent* luaHost = MiniRoot::Lua();
    // A shared pointer can be pushed only if the manager is itself held by one, and pushing needs
    // a Lua state; otherwise the light userdata remains the sender.
    if (auto self = weak_from_this().lock(); self && luaHost && luaHost->Env()) {
      lua_State* L = luaHost->Env()->L();
      lua::Stack<std::shared_ptr<MiniUIManager>>::Push(L, self);
      // Takes the pushed value off as a Value, then pops it, so the Lua stack ends at the height
      // it had before.
      sender = lua::Value::FromStack(L, -1);
      lua_pop(L, 1);
    }
    events->Fire(std::move(sender), MiniEventCmd::ScreenOrientationChanged, std::move(objects));
  }
  // Updated after the event, so listeners still read the old value from the property. It is also
  // updated when no event component exists, and such a change is not reported later.
  ScreenOrientation = current;
}

void MiniUIManager::Update() {
  if (!ready_) return;
  // Comes first so that a modal UI destroyed elsewhere frees its slot in time for the queue in
  // this same frame, and the later steps start from cleaned lists.
  DropDead();
  if (Marker* modal = CurModalUI()) {
    MiniLuaBehaviour* behaviour = modal->LuaBehaviour.Get();
    if (behaviour && behaviour->m_UseProc && modal->gameObject()->activeSelf()) behaviour->Proc();
  }
  OpenNextQueuedModalUI();
  ProcUIs(unModal_);
  ProcUIs(sceneUIs_);
  // After the Procs, so a UI that asks for unloading in its Proc can go in the same frame. A modal
  // slot freed here is filled at the next Update at the earliest.
  DestroyPendingUIs();
  HandleEscapeKeyUp();
  CheckScreenOrientation();
}

// ---- overlays --------------------------------------------------------------------------

namespace {
// IsModal keeps its default of false, so overlays join the un-modal list and do not wait in the
// modal queue.
std::shared_ptr<MiniUIInfo> OverlayInfo(const std::string& abPath, const std::string& name, int zOrder) {
  auto info = std::make_shared<MiniUIInfo>();
  info->UIType = MiniUIType::Screen;
  info->ABPath = abPath;
  info->AssetName = name;
  info->ZOrder = zOrder;
  return info;
}
}  // namespace

void MiniUIManager::AddWaitingRef() {
  // The count can be below zero after surplus SubWaitingRef calls: going from -1 to 0 shows
  // nothing, and the next call does.
  if (++WaitingUIRefCount < 1) return;
  if (!waitingUI_) {
    GameObject* go = OpenUISyncByInfo(
        OverlayInfo(settings_.waitingUIABPath, settings_.waitingUIAssetName, MiniConstants::WaitingUIZOrder));
    auto* waiting = go ? go->GetComponent<MiniUIWaitingBehaviour>() : nullptr;
    // The count stays raised when the UI cannot be opened, and the next AddWaitingRef tries to
    // open it again.
    if (!waiting) return;
    waitingUI_ = waiting;
    // Keeps the close methods from taking it away, since the same instance is shown and hidden
    // again on later waits.
    NeverCloseUIList.emplace_back(go);
  }
  waitingUI_->SetVisible(true);
}

void MiniUIManager::SubWaitingRef() {
  // Hides exactly on reaching 0: from 2 to 1 it stays visible, and going below 0 does nothing
  // more.
  if (--WaitingUIRefCount == 0 && waitingUI_) waitingUI_->SetVisible(false);
}

bool MiniUIManager::IsWaitingVisible() const { return waitingUI_ && waitingUI_->IsVisible(); }

void MiniUIManager::SetWaitingDescText(const std::string& text) {
  // A text set before the waiting UI has first been opened is dropped.
  if (waitingUI_) waitingUI_->SetWaitingDescText(text);
}

void MiniUIManager::ShowFloatWords(const std::string& text, float duration, bool blockUITouches,
                                   std::function<void()> overCallback) {
  auto info =
      OverlayInfo(settings_.floatWordsUIABPath, settings_.floatWordsUIAssetName, MiniConstants::FloatWordsUIZOrder);
  std::weak_ptr<const bool> alive = alive_;
  // Captures the values it needs but not the info, which would otherwise own a callback that owns
  // the info and never be freed.
  info->OverCallback = [this, alive, text, duration, blockUITouches, overCallback](
                           const std::string&, const std::string&, const lua::Table&, GameObject* go) {
    if (alive.expired()) return;
    auto* toast = go->GetComponent<MiniUIFloatWordsBehaviour>();
    // A toast that cannot show its text goes at once.
    if (!toast || !toast->m_WordsText || !toast->m_TopMaskLayer) return CloseUIByGO(go, true);
    toast->m_WordsText->text = text;
    if (toast->m_WordsTextTMP) toast->m_WordsTextTMP->text = text;
    // A duration of 0 selects the manager's default as it stands when the toast has loaded, not
    // when it was requested.
    toast->Duration = duration == 0 ? FloatWordsDuration : duration;
    toast->BlockUITouches = blockUITouches;
    toast->OverCallback = overCallback;
  };
  // Asynchronous because the text and duration are filled in by the info's OverCallback, which the
  // synchronous open does not call.
  OpenUIAsyncByInfo(info);
}

void MiniUIManager::RefreshScreenMatchValue(float matchValue) {
  engine::Canvas* screen = settings_.screen.Get();
  auto* scaler = screen ? screen->gameObject()->GetComponent<engine::CanvasScaler>() : nullptr;
  // Changes the live scaler only; the value in settings_ stays as given at construction.
  if (scaler) scaler->matchWidthOrHeight = matchValue;
}

// Takes a snapshot of plain pointers for Lua, leaving out empty references; later changes to the
// list do not show in it.
std::vector<MiniUIManager::Marker*> MiniUIManager::Live(const Markers& list) {
  std::vector<Marker*> out;
  for (const auto& e : list)
    if (e) out.push_back(e.Get());
  return out;
}

void MiniUIManager::BindLua(engine::lua::State& lua) {
  using M = MiniUIManager;
  // The writable properties set the fields directly with no further action. Assigning
  // WaitingUIRefCount, for instance, neither shows nor hides the waiting UI; AddWaitingRef and
  // SubWaitingRef do that.
  engine::lua::Class<M>(lua, "Kestrin.MiniRuntime.MiniUIManager")
      .Property(
          "BlockModalUIsSwitch", [](M& m) { return m.BlockModalUIsSwitch; },
          [](M& m, bool v) { m.BlockModalUIsSwitch = v; })
      .Property(
          "BlockAllUIsKeyUpSwitch", [](M& m) { return m.BlockAllUIsKeyUpSwitch; },
          [](M& m, bool v) { m.BlockAllUIsKeyUpSwitch = v; })
      .Property(
          "DestroyMaxNumPerFrame", [](M& m) { return m.DestroyMaxNumPerFrame; },
          [](M& m, int v) { m.DestroyMaxNumPerFrame = v; })
      .Property(
          "FloatWordsDuration", [](M& m) { return m.FloatWordsDuration; },
          [](M& m, float v) { m.FloatWordsDuration = v; })
      .Property(
          "UIBangsSize", [](M& m) { return m.UIBangsSize; }, [](M& m, engine::Vec2 v) { m.UIBangsSize = v; })
      .Property(
          "ScreenOrientation", [](M& m) { return m.ScreenOrientation; }, [](M& m, int v) { m.ScreenOrientation = v; })
      .Property(
          "WaitingUIRefCount", [](M& m) { return m.WaitingUIRefCount; }, [](M& m, int v) { m.WaitingUIRefCount = v; })
      .Property("WaitingUI", &M::WaitingUI)
      .Method("RefreshScreenMatchValue", &M::RefreshScreenMatchValue)
      .Params({"matchValue"})
      .Property("CurModalUI", &M::CurModalUI)
      .Property("CurModalUIInfo", [](M& m) { return m.CurModalUIInfo(); })
      .Property("ModalUIInfoList", [](M& m) { return m.ModalUIInfoList(); })
      .Property("UnModalUIList", [](M& m) { return Live(m.UnModalUIList()); })
      .Property("SceneUIList", [](M& m) { return Live(m.SceneUIList()); })
      .Property("UnloadUIList", [](M& m) { return Live(m.UnloadUIList()); });
}

}  // namespace kestrin::mini
