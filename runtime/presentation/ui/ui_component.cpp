/*
 * Stands between the scripts and the UI manager: OnCreate packs the scene's fields into one set-up
 * and builds the manager from it, Update drives it, and the operations check their arguments and
 * pass them on. Until OnCreate has run there is no manager, and the operations that need it return
 * null, false or nothing. Two things are kept here and not in the manager: the lock mask, which
 * QZGraphicRaycaster reads at its raycasts, and the references to the fallback fonts of the last
 * LoadMainFont.
 */
#include "runtime/presentation/ui/ui_component.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/localization/localization_component.h"
#include "runtime/presentation/ui/panels/ui_waiting_behaviour.h"
#include "runtime/presentation/ui/qz_graphic_raycaster.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {

const engine::TypeInfo& UIComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UIComponent>("Kestrin.Runtime.UIComponent", [](engine::TypeBuilder<UIComponent>& t) {
        t.Field("m_ScreenMinDesignedResolution", &UIComponent::m_ScreenMinDesignedResolution)
            .Field("m_DestroyMaxNumPerFrame", &UIComponent::m_DestroyMaxNumPerFrame)
            .Field("m_WaitingUIABPath", &UIComponent::m_WaitingUIABPath)
            .Field("m_WaitingUIAssetName", &UIComponent::m_WaitingUIAssetName)
            .Field("m_FloatWordsUIABPath", &UIComponent::m_FloatWordsUIABPath)
            .Field("m_FloatWordsUIAssetName", &UIComponent::m_FloatWordsUIAssetName)
            .Field("m_FloatWordsDuration", &UIComponent::m_FloatWordsDuration)
            .Field("m_ScreenUIRoot", &UIComponent::m_ScreenUIRoot)
            .Field("m_SceneUIRoot", &UIComponent::m_SceneUIRoot)
            .Field("m_ScreenUICamera", &UIComponent::m_ScreenUICamera)
            .Field("m_SceneUICamera", &UIComponent::m_SceneUICamera)
            .Field("m_ScreenUICanvas1", &UIComponent::m_ScreenUICanvas1)
            .Field("m_ScreenUICanvas2", &UIComponent::m_ScreenUICanvas2)
            .Field("m_ScreenUICanvas3", &UIComponent::m_ScreenUICanvas3)
            .Field("m_AdMiniGameScreenUICanvas", &UIComponent::m_AdMiniGameScreenUICanvas)
            .Field("m_SceneUICanvas", &UIComponent::m_SceneUICanvas);
      });
  return type;
}

void UIComponent::OnCreate() {
  // Both components are looked up before the manager is built, as the set-up hands it their plain
  // pointers.
  asset_ = KestrinComponentsGroup::GetComponent<AssetComponent>();
  localization_ = KestrinComponentsGroup::GetComponent<LocalizationComponent>();
  UIManagerSetup setup;
  setup.asset = asset_.Get();
  setup.localization = localization_.Get();
  setup.ui = this;
  setup.screenUIRoot = m_ScreenUIRoot.Get();
  setup.sceneUIRoot = m_SceneUIRoot.Get();
  setup.screenUICamera = m_ScreenUICamera.Get();
  setup.sceneUICamera = m_SceneUICamera.Get();
  setup.screenCanvas1 = m_ScreenUICanvas1.Get();
  setup.screenCanvas2 = m_ScreenUICanvas2.Get();
  setup.screenCanvas3 = m_ScreenUICanvas3.Get();
  setup.adMiniGameCanvas = m_AdMiniGameScreenUICanvas.Get();
  setup.sceneCanvas = m_SceneUICanvas.Get();
  setup.designResolution = m_ScreenMinDesignedResolution;
  setup.destroyMaxNumPerFrame = m_DestroyMaxNumPerFrame;
  setup.waitingABPath = m_WaitingUIABPath;
  setup.waitingAssetName = m_WaitingUIAssetName;
  setup.floatWordsABPath = m_FloatWordsUIABPath;
  setup.floatWordsAssetName = m_FloatWordsUIAssetName;
  setup.floatWordsDuration = m_FloatWordsDuration;
  manager_ = std::make_unique<UIManager>(setup);
}

void UIComponent::Update() {
  if (!manager_) return;
  manager_->OpenNextQueuedModalUI();
  manager_->DestroyPendingUIs();
}

// Guards the operations that take a path and a name. The path is tested first, so with both empty
// only the abPath error is logged. A true result also means that manager_ is set, which is why the
// callers use it with no test of their own; a missing manager gives false without a log line.
bool UIComponent::CheckNames(const char* operation, const std::string& abPath, const std::string& assetName) const {
  if (abPath.empty()) {
    Log::Error(std::string("UIComponent.") + operation + " abPath 无效。");
    return false;
  }
  if (assetName.empty()) {
    Log::Error(std::string("UIComponent.") + operation + " assetName 无效。");
    return false;
  }
  return manager_ != nullptr;
}

engine::GameObject* UIComponent::OpenUISync(UIType uiType, UILayerType layer, const std::string& abPath,
                                            const std::string& assetName, bool isModal, int priority,
                                            const engine::lua::Table& luaParams) {
  if (!CheckNames("OpenUISync", abPath, assetName)) return nullptr;
  return manager_->OpenUISync(uiType, layer, abPath, assetName, isModal, priority, luaParams);
}

void UIComponent::OpenUIAsync(UIType uiType, UILayerType layer, const std::string& abPath, const std::string& assetName,
                              bool isModal, int priority, const engine::lua::Table& luaParams,
                              UIOverCallback overCallback) {
  // After a failed check the method returns without invoking overCallback, so a caller must not
  // count on being called back.
  if (!CheckNames("OpenUIAsync", abPath, assetName)) return;
  manager_->OpenUIAsync(uiType, layer, abPath, assetName, isModal, priority, luaParams, std::move(overCallback));
}

engine::GameObject* UIComponent::AddUISync(UIType uiType, const std::string& abPath, const std::string& assetName,
                                           engine::Transform* parent, const engine::lua::Table& luaParams) {
  // Errors of this method are logged under "AppendUISync", the name to search for; AddUIAsync
  // likewise logs as "AppendUIAsync".
  if (!CheckNames("AppendUISync", abPath, assetName)) return nullptr;
  if (!parent) {
    Log::Error("UIComponent.AppendUISync parent 无效。abPath : " + abPath + ",assetName : " + assetName);
    return nullptr;
  }
  return manager_->AddUISync(uiType, abPath, assetName, parent, luaParams);
}

void UIComponent::AddUIAsync(UIType uiType, const std::string& abPath, const std::string& assetName,
                             engine::Transform* parent, const engine::lua::Table& luaParams,
                             UIOverCallback overCallback) {
  if (!CheckNames("AppendUIAsync", abPath, assetName)) return;
  if (!parent) {
    Log::Error("UIComponent.AppendUIAsync parent 无效。abPath : " + abPath + ",assetName : " + assetName);
    return;
  }
  manager_->AddUIAsync(uiType, abPath, assetName, parent, luaParams, std::move(overCallback));
}

void UIComponent::CloseUIs(UIType uiType, const std::string& abPath, const std::string& assetName, bool rightNow) {
  // Logged as "CloseUI", the same operation name as the close of a single object below; the rest
  // of the text tells them apart: abPath or assetName here, uiGO there.
  if (CheckNames("CloseUI", abPath, assetName)) manager_->CloseUIs(uiType, abPath, assetName, rightNow);
}

engine::GameObject* UIComponent::GetUI(UIType uiType, const std::string& abPath, const std::string& assetName) {
  return CheckNames("GetUI", abPath, assetName) ? manager_->GetUI(uiType, abPath, assetName) : nullptr;
}

std::optional<std::vector<engine::GameObject*>> UIComponent::GetUIs(UIType uiType, const std::string& abPath,
                                                                    const std::string& assetName) {
  // Nullopt keeps a refused request apart from the list, perhaps an empty one, that the manager
  // returns.
  if (!CheckNames("GetUIs", abPath, assetName)) return std::nullopt;
  return manager_->GetUIs(uiType, abPath, assetName);
}

void UIComponent::GetUIs(UIType uiType, const std::string& abPath, const std::string& assetName,
                         std::vector<engine::GameObject*>* uis) {
  if (!CheckNames("GetUIs", abPath, assetName)) return;
  if (!uis) {
    Log::Error("UIComponent.GetUIs uis 无效。");
    return;
  }
  manager_->GetUIs(uiType, abPath, assetName, *uis);
}

bool UIComponent::IsUIExistInModalUIs(UIType uiType, const std::string& abPath, const std::string& assetName) {
  return CheckNames("IsUIExistInModalUIs", abPath, assetName) &&
         manager_->IsUIExistInModalUIs(uiType, abPath, assetName);
}

void UIComponent::CloseUI(engine::GameObject* uiGO, bool rightNow) {
  if (!uiGO) {
    Log::Error("UIComponent.CloseUI uiGO 无效。");
    return;
  }
  if (manager_) manager_->CloseUI(uiGO, rightNow);
}

void UIComponent::CloseAllModalUIs(bool rightNow) {
  if (manager_) manager_->CloseAllModalUIs(rightNow);
}
void UIComponent::CloseAllUnModalUIs(bool rightNow) {
  if (manager_) manager_->CloseAllUnModalUIs(rightNow);
}
void UIComponent::CloseAllUIs(UIType uiType, bool rightNow) {
  if (manager_) manager_->CloseAllUIs(uiType, rightNow);
}
void UIComponent::CloseAllUisSync() {
  if (manager_) manager_->CloseAllUisSync();
}
void UIComponent::RemoveUI(engine::GameObject* uiGO) {
  if (uiGO) uiGO->world().Destroy(uiGO);
}
void UIComponent::HideCanvasByLayer(UILayerType layer, bool isNow) {
  if (manager_) manager_->HideCanvasByLayer(layer, isNow);
}
void UIComponent::ShowCanvasByLayer(UILayerType layer) {
  if (manager_) manager_->ShowCanvasByLayer(layer);
}

void UIComponent::AddWaitingRef(const std::string& source) {
  // The source serves the log alone: the manager's call takes no argument, so additions and
  // subtractions are not matched by source.
  if (manager_) manager_->AddWaitingRef();
  Log::Debug("AddWaitingRef 菊花等待界面 +1 source:" + source);
}

void UIComponent::SubWaitingRef(const std::string& source) {
  if (manager_) manager_->SubWaitingRef();
  Log::Debug("SubWaitingRef 菊花等待界面 -1 source:" + source);
}

bool UIComponent::IsWaitingVisible() { return manager_ && manager_->IsWaitingVisible(); }
void UIComponent::SetWaitingDescText(const std::string& text) {
  if (manager_) manager_->SetWaitingDescText(text);
}
void UIComponent::ShowFloatWords(const std::string& text, float duration, std::function<void()> overCallback) {
  if (manager_) manager_->ShowFloatWords(text, duration, std::move(overCallback));
}

void UIComponent::LockUIClock(bool isLock) {
  // Only the Screen bit changes, so a scene lock set at the same time stays. If the type's value
  // were 2, the bit would be 4: a mask of 8 becomes 12 on lock and 8 again on unlock. It is a
  // switch and not a count, so one unlock undoes any number of locks.
  uint32_t bit = 1u << static_cast<unsigned>(UIType::Screen);
  UILockMask = isLock ? UILockMask | bit : UILockMask & ~bit;
}

void UIComponent::LockSceneUIClock(bool isLock) {
  uint32_t bit = 1u << static_cast<unsigned>(UIType::Scene);
  UILockMask = isLock ? UILockMask | bit : UILockMask & ~bit;
}

bool UIComponent::IsLockUIClock(UIType uiType) const {
  // The shift is held to 0 to 31, since shifting a 32-bit value by 32 or more is undefined; a type
  // of 33 would read bit 1.
  return (UILockMask & (1u << (static_cast<unsigned>(uiType) & 31u))) != 0;
}

bool UIComponent::IsLockUIClock(const QZGraphicRaycaster* raycaster) const {
  return raycaster && !raycaster->IsDestroyed() && IsLockUIClock(raycaster->uiType);
}

void UIComponent::LoadMainFont() {
  engine::DefaultFont& font = engine::Engine::Current().application().defaultFont();
  if (!localization_ || !asset_) return;
  std::string abPath, assetNames, groupKey;
  localization_->GetFontData(localization_->Language(), &abPath, &assetNames, &groupKey);
  if (abPath.empty() || assetNames.empty()) return;
  // Emptied only once there are names to load. If none of them loads, the list stays empty and the
  // old fonts are still released below.
  font.fallbackFontTable.clear();
  std::vector<engine::Ref<engine::Object>> loaded;
  // Walks the comma-separated names. For "a,b" (length 3) the first pass takes 0 to 1 and moves
  // start to 2; the second finds no comma, so end is 3 and start becomes 4, which ends the loop.
  // Names are not trimmed, so a space after a comma belongs to the name.
  for (size_t start = 0; start <= assetNames.size();) {
    size_t end = std::min(assetNames.find(',', start), assetNames.size());
    std::string name = assetNames.substr(start, end - start);
    start = end + 1;
    if (engine::Object* asset = asset_->LoadAssetSync("DataAsset", abPath, name)) {
      font.fallbackFontTable.emplace_back(asset);
      // Kept beside the fallback list, so that the next call knows which assets to give back.
      loaded.emplace_back(asset);
    }
  }
  // Each load took a holder of its own: the fonts of the last call give theirs back now
  // that the list no longer names them.
  std::vector<engine::Ref<engine::Object>> previous = std::move(mainFonts_);
  mainFonts_ = std::move(loaded);
  // A font in both the old and the new set was loaded twice, so giving back one holder leaves the
  // new one in place; releasing before the new loads could have dropped it in between. An object
  // that is already gone gives null and is skipped.
  for (const auto& old : previous)
    if (engine::Object* asset = old.Get()) asset_->UnloadAsset(asset);
}

int UIComponent::DestroyMaxNumPerFrame() const {
  return manager_ ? manager_->DestroyMaxNumPerFrame() : m_DestroyMaxNumPerFrame;
}

void UIComponent::SetDestroyMaxNumPerFrame(int value) {
  // Kept in the field as well, so that a value set before OnCreate is the one the manager is built
  // with.
  m_DestroyMaxNumPerFrame = value;
  if (manager_) manager_->SetDestroyMaxNumPerFrame(value);
}

float UIComponent::FloatWordsDuration() const {
  return manager_ ? manager_->FloatWordsDuration() : m_FloatWordsDuration;
}

void UIComponent::SetFloatWordsDuration(float value) {
  // Written to the field too, for the same reason as the destroy limit: OnCreate puts it into the
  // set-up.
  m_FloatWordsDuration = value;
  if (manager_) manager_->SetFloatWordsDuration(value);
}

}  // namespace kestrin::runtime
