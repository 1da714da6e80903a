/*
 * Runs the app-update dialog: it wires the buttons, decides whether cancelling is offered and
 * fills in the texts. Awake connects each button to a public method, and that method runs the
 * callback its opener stored. Start then reads the server configuration's update result to show or
 * hide the cancel button. Nothing here closes the dialog or opens a store page; that is left to
 * the callbacks.
 */
#include "runtime/presentation/ui/panels/ui_app_download_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/presentation/ui/panels/panel_texts.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/server_config/server_config_manager.h"

namespace kestrin::runtime {

const engine::TypeInfo& UIAppDownloadBehaviour::StaticType() {
  // The function-local static is built once, on the first call, and each later call returns the
  // same object.
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIAppDownloadBehaviour>(
      "Kestrin.Runtime.UIAppDownloadBehaviour", [](engine::TypeBuilder<UIAppDownloadBehaviour>& t) {
        t.Field("m_TitleText", &UIAppDownloadBehaviour::m_TitleText)
            .Field("m_StartButton", &UIAppDownloadBehaviour::m_StartButton)
            .Field("m_StartButtonText", &UIAppDownloadBehaviour::m_StartButtonText)
            .Field("m_CancelButton", &UIAppDownloadBehaviour::m_CancelButton)
            .Field("m_CancelButtonText", &UIAppDownloadBehaviour::m_CancelButtonText)
            .Field("m_DescText", &UIAppDownloadBehaviour::m_DescText);
      });
  return type;
}

void UIAppDownloadBehaviour::Awake() {
  // The listener goes through the public method that Lua can also call, so a tap and a script call
  // behave alike. The callback is looked up at click time, so the opener may set it after Awake.
  if (m_StartButton) m_StartButton->onClick.AddListener([this] { OnStartButtonClicked(); });
  if (m_CancelButton) m_CancelButton->onClick.AddListener([this] { OnCancelButtonClicked(); });
}

void UIAppDownloadBehaviour::Start() {
  if (m_CancelButton) {
    auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
    // A missing config component or manager gives null here, which makes unforced false: when the
    // update result is unknown, the cancel button is hidden.
    const ServerConfigManager* server = config ? config->GetServerConfigManager().get() : nullptr;
    bool unforced = server && server->GetAppUpdateResult() == AppUpdateResult::UnforcedUpdate;
    m_CancelButton->gameObject()->SetActive(unforced);
  }
  ShowPanelText(m_TitleText.Get(), "mandatoryUpdate_title");
  ShowPanelText(m_DescText.Get(), "mandatoryUpdate_desc");
  ShowPanelText(m_StartButtonText.Get(), "mandatoryUpdate_button");
  ShowPanelText(m_CancelButtonText.Get(), "mandatoryUpdate_cancelbutton");
}

void UIAppDownloadBehaviour::OnStartButtonClicked() {
  // Calling an empty std::function throws, so a click with no callback set has to be filtered out
  // here.
  if (OnStartButtonClickedCallback) OnStartButtonClickedCallback();
}

void UIAppDownloadBehaviour::OnCancelButtonClicked() {
  if (OnCancelButtonClickCallback) OnCancelButtonClickCallback();
}

void UIAppDownloadBehaviour::BindLua(engine::lua::State& lua) {
  // Scripts can trigger both clicks, but the callbacks themselves are not exposed and are set from
  // C++.
  engine::lua::Class<UIAppDownloadBehaviour>(lua, "Kestrin.Runtime.UIAppDownloadBehaviour")
      .Base<engine::Behaviour>()
      .Field("DescContent", &UIAppDownloadBehaviour::DescContent)
      .Method("OnStartButtonClicked", &UIAppDownloadBehaviour::OnStartButtonClicked)
      .Method("OnCancelButtonClicked", &UIAppDownloadBehaviour::OnCancelButtonClicked);
}

}  // namespace kestrin::runtime
