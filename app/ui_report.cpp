/*
 * Prints a line when a UI screen opens or closes. Update retries each frame until the UI component
 * has a manager, then connects one lambda to each of its two events; both word their line through
 * Describe. OnDestroy disconnects them.
 */
#include "app/ui_report.h"

#include "engine/core/log.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/presentation/ui/ui_component.h"

namespace kestrin::app {

const engine::TypeInfo& UIReport::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIReport>("Kestrin.App.UIReport");
  return type;
}

std::string UIReport::Describe(const char* what, const runtime::UIScreenEvent& event) {
  // Types other than the two named here are shown as "Screen".
  const char* type = event.uiType == runtime::UIType::Scene              ? "Scene"
                     : event.uiType == runtime::UIType::AdMiniGameScreen ? "AdMiniGameScreen"
                                                                         : "Screen";
  return std::string("[ui] ") + what + " " + event.abPath + "/" + event.assetName + " (" +
         (event.isModal ? "modal " : "") + type + ")";
}

void UIReport::Update() {
  // A set `ui_` also means connected: it is assigned only once a manager was found, so the events
  // are never connected twice.
  if (ui_) return;
  auto* ui = runtime::KestrinComponentsGroup::Find<runtime::UIComponent>();
  if (!ui || !ui->Manager()) return;
  ui_ = ui;
  opened_ = ui->Manager()->screenOpened.Connect(
      [](const runtime::UIScreenEvent& event) { engine::EngineLog::Plain(Describe("opened", event)); });
  closed_ = ui->Manager()->screenClosed.Connect(
      [](const runtime::UIScreenEvent& event) { engine::EngineLog::Plain(Describe("closed", event)); });
}

void UIReport::OnDestroy() {
  if (!ui_ || !ui_->Manager()) return;
  ui_->Manager()->screenOpened.Disconnect(opened_);
  ui_->Manager()->screenClosed.Disconnect(closed_);
}

}  // namespace kestrin::app
