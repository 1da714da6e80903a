/*
 * Opens the download error dialog and turns its first click into one callback followed by a close.
 * OpenErrorDialog creates the screen, hands the callbacks to its behaviour and then sets which
 * buttons show. Awake records which widgets the template has and wires the buttons, and Start
 * fills in the fixed texts. Both buttons end in Clicked, whose single flag makes cancel and retry
 * exclude each other.
 */
#include "runtime/presentation/ui/panels/ui_hotfix_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/ui/panels/panel_texts.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"

namespace kestrin::runtime {

const engine::TypeInfo& UIHotfixBehaviour::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIHotfixBehaviour>(
      "Kestrin.Runtime.UIHotfixBehaviour", [](engine::TypeBuilder<UIHotfixBehaviour>& t) {
        t.Field("m_TitleText", &UIHotfixBehaviour::m_TitleText)
            .Field("m_CancelButton", &UIHotfixBehaviour::m_CancelButton)
            .Field("m_CancelButtonText", &UIHotfixBehaviour::m_CancelButtonText)
            .Field("m_RetryButton", &UIHotfixBehaviour::m_RetryButton)
            .Field("m_RetryButtonText", &UIHotfixBehaviour::m_RetryButtonText)
            .Field("m_DescText", &UIHotfixBehaviour::m_DescText);
      });
  return type;
}

void UIHotfixBehaviour::OpenErrorDialog(std::function<void()> cancel, std::function<void()> retry) {
  auto* ui = KestrinComponentsGroup::Find<UIComponent>();
  // A missing UI component and a failed opening both end up as a null dialog, so the check below
  // handles them in the same way.
  engine::GameObject* dialog = ui ? ui->OpenUISync(UIType::Screen, UILayerType::Third, HotfixComponent::UIHotfixABPath,
                                                   HotfixComponent::UIHotfixAssetName, false, 0)
                                  : nullptr;
  UIHotfixBehaviour* behaviour = dialog ? dialog->GetComponent<UIHotfixBehaviour>() : nullptr;
  if (!behaviour) {
    Log::Error("UIHotfix 界面打开失败。");
    // The screen opened but has no behaviour to drive it, so it is closed again rather than left
    // with dead buttons. A non-null dialog implies that ui is non-null.
    if (dialog) ui->CloseUI(dialog, true);
    return;
  }
  // Read before the move below, because a moved-from std::function has an unspecified state and
  // could no longer tell whether a cancel callback was given.
  bool canCancel = static_cast<bool>(cancel);
  behaviour->OnCancelButtonClickedCallback = std::move(cancel);
  behaviour->OnRetryButtonClickedCallback = std::move(retry);
  // SetHotfixInfos relies on flags that stay false until Awake has run, so it changes nothing on a
  // dialog that has not been awakened.
  behaviour->SetHotfixInfos(canCancel);
}

void UIHotfixBehaviour::Awake() {
  // The flags record what the template had at Awake. A widget assigned later is ignored by
  // SetHotfixInfos and, for a button, has no listener.
  hasDescText_ = static_cast<bool>(m_DescText);
  hasCancelButton_ = static_cast<bool>(m_CancelButton);
  hasRetryButton_ = static_cast<bool>(m_RetryButton);
  if (hasRetryButton_) m_RetryButton->onClick.AddListener([this] { OnRetryButtonClicked(); });
  if (hasCancelButton_) m_CancelButton->onClick.AddListener([this] { OnCancelButtonClicked(); });
}

void UIHotfixBehaviour::Start() {
  ShowPanelText(m_TitleText.Get(), "hotUpdate_title");
  ShowPanelText(m_CancelButtonText.Get(), "hotUpdate_button_cancel");
  ShowPanelText(m_RetryButtonText.Get(), "hotUpdate_button_retry");
}

void UIHotfixBehaviour::SetHotfixInfos(bool canCancel) {
  if (hasDescText_) ShowPanelText(m_DescText.Get(), "hotUpdate_error_desc");
  // The flag tells that the button existed at Awake; the reference is tested again because it may
  // have become null since.
  if (hasCancelButton_ && m_CancelButton) m_CancelButton->gameObject()->SetActive(canCancel);
  if (hasRetryButton_ && m_RetryButton) m_RetryButton->gameObject()->SetActive(true);
}

// Cancel and retry share clicked_, so after a cancel a late tap on retry is ignored too, and the
// other way round.
void UIHotfixBehaviour::OnCancelButtonClicked() { Clicked(OnCancelButtonClickedCallback); }
void UIHotfixBehaviour::OnRetryButtonClicked() { Clicked(OnRetryButtonClickedCallback); }

void UIHotfixBehaviour::Clicked(const std::function<void()>& callback) {
  // The dialog stays until a later destruction pass: a second tap must not act again.
  if (clicked_) return;
  // Set before the callback runs, so a click raised from inside the callback is ignored as well.
  clicked_ = true;
  if (callback) callback();
  // The close is requested after the callback returns, and also when no callback was set.
  if (auto* ui = KestrinComponentsGroup::Find<UIComponent>()) ui->CloseUI(gameObject(), false);
}

void UIHotfixBehaviour::BindLua(engine::lua::State& lua) {
  // Lua can set the button state and trigger the clicks, but the two callbacks are set from C++.
  engine::lua::Class<UIHotfixBehaviour>(lua, "Kestrin.Runtime.UIHotfixBehaviour")
      .Base<engine::Behaviour>()
      .Method("SetHotfixInfos", &UIHotfixBehaviour::SetHotfixInfos)
      .Params({"canCancel"})
      .Method("OnCancelButtonClicked", &UIHotfixBehaviour::OnCancelButtonClicked)
      .Method("OnRetryButtonClicked", &UIHotfixBehaviour::OnRetryButtonClicked);
}

}  // namespace kestrin::runtime
