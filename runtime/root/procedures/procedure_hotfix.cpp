/*
 * Carries an update from the server's announcement to reloaded data, as a chain of callbacks that
 * ends in a request for ProcedureLogin. OnEnter reads what was announced and either shows the app
 * dialog or starts the resource check; a Ready check creates a downloader, and its completion sets
 * m_HotfixFinished. OnUpdate only mirrors the download's progress on the loading screen. OnLeave
 * does the reload, and it does so only when both flags, m_HasResUpdate and m_HotfixFinished, are
 * set. The callbacks that use this object first test a weak pointer to alive_, because they can
 * arrive after it is gone.
 */
#include "runtime/root/procedures/procedure_hotfix.h"

#include "engine/core/game_object.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/localization/localization_component.h"
#include "runtime/presentation/ui/panels/ui_app_download_behaviour.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/procedures/procedure_login.h"
#include "runtime/root/root.h"

namespace kestrin::runtime {
namespace {

// Services are looked up at each use and may be null, so the callers test the result.
template <class C>
C* Service() {
  return KestrinComponentsGroup::Find<C>();
}

}  // namespace

const engine::TypeInfo& ProcedureHotfix::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedureHotfix>("Kestrin.Runtime.ProcedureHotfix");
  return type;
}

void ProcedureHotfix::OnEnter(ProcedureMachine& machine) {
  ProcedureState::OnEnter(machine);
  TrackFrameworkEvent("Game_Start_Step_Hotfix_Enter");
  if (auto* procedures = Service<ProcedureComponent>()) {
    procedures->ShowUILoading(true);
    auto* localization = Service<LocalizationComponent>();
    std::string text = localization ? localization->GetDefaultData("Loading_Check_Update").value_or("") : "";
    procedures->UpdateUILoadingProgress(0, text, false);
  }
  auto* config = Service<ConfigComponent>();
  std::shared_ptr<ServerConfigManager> servers = config ? config->GetServerConfigManager() : nullptr;
  // Without a config component or a server manager both values fall back to "no update", which
  // leads to the resource check rather than the dialog.
  m_AppUpdateResult = servers ? servers->GetAppUpdateResult() : AppUpdateResult::NoUpdate;
  m_HasResUpdate = servers && servers->HasResUpdate();
  if (m_AppUpdateResult != AppUpdateResult::NoUpdate) {
    ShowAppUpdateDialog();
  } else {
    // This branch shows no dialog, so the launch event is sent here; on the dialog branch
    // SkipAppUpdate sends it.
    Root::TrackGameLaunchEvent(true);
    CheckHotfix();
  }
}

void ProcedureHotfix::ShowAppUpdateDialog() {
  Log::Info("需要大版本更新！！！");
  auto* ui = Service<UIComponent>();
  engine::GameObject* dialog =
      ui ? ui->OpenUISync(UIType::Screen, UILayerType::Third, HotfixComponent::UIAppDownloadABPath,
                          HotfixComponent::UIAppDownloadAssetName, false, 0)
         : nullptr;
  UIAppDownloadBehaviour* behaviour = dialog ? dialog->GetComponent<UIAppDownloadBehaviour>() : nullptr;
  if (!behaviour) {
    Log::Error("UIAppDownload 界面打开失败。");
    if (dialog) ui->CloseUI(dialog, true);
    // Null, because the dialog never opened or was closed on the line above, so the skip has
    // nothing left to close.
    if (m_AppUpdateResult == AppUpdateResult::UnforcedUpdate) SkipAppUpdate(nullptr);
    return;
  }
  // Captures nothing and finds the service at the click, so it needs no alive_ test. It does not
  // request another procedure.
  behaviour->OnStartButtonClickedCallback = [] {
    if (auto* hotfix = Service<HotfixComponent>()) hotfix->GoToAppDownload();
  };
  // The dialog may be destroyed before the click; the reference then gives null and SkipAppUpdate
  // leaves out the close.
  engine::Ref<engine::GameObject> kept(dialog);
  behaviour->OnCancelButtonClickCallback = [this, alive = std::weak_ptr<int>(alive_), kept] {
    if (!alive.expired()) SkipAppUpdate(kept.Get());
  };
}

void ProcedureHotfix::SkipAppUpdate(engine::GameObject* dialog) {
  Root::TrackGameLaunchEvent(true);
  if (dialog)
    if (auto* ui = Service<UIComponent>()) ui->CloseUI(dialog, true);
  // An unforced app update may come with a resource update, which still has to be checked after
  // the skip. With m_HasResUpdate false the login procedure is requested straight away.
  if (m_AppUpdateResult == AppUpdateResult::UnforcedUpdate && m_HasResUpdate)
    CheckHotfix();
  else
    PrepareToNextProcedure(&ProcedureLogin::StaticType());
}

void ProcedureHotfix::CheckHotfix() {
  auto* hotfix = Service<HotfixComponent>();
  if (!hotfix) {
    Log::Error("Hotfix Component 无效。");
    PrepareToNextProcedure(&ProcedureLogin::StaticType());
    return;
  }
  // The weak pointer does not keep alive_ going, so it expires with this procedure and a late
  // result is ignored.
  hotfix->CheckHotfix([this, alive = std::weak_ptr<int>(alive_)](std::shared_ptr<HotfixResultData> result) {
    if (!alive.expired()) OnCheckResult(result);
  });
}

void ProcedureHotfix::OnCheckResult(const std::shared_ptr<HotfixResultData>& result) {
  auto* hotfix = Service<HotfixComponent>();
  // A missing result, or any outcome other than Ready, is not an error here: the game goes on to
  // login without a download.
  if (!result || result->result != HotfixCheckResult::Ready || !hotfix) {
    PrepareToNextProcedure(&ProcedureLogin::StaticType());
    return;
  }
  HotfixDownloader* downloader = hotfix->gameObject()->AddComponent<HotfixDownloader>();
  // Stored before StartHotfix, so that OnHotfixComplete finds the downloader to remove whenever
  // the completion comes.
  m_Downloader = downloader;
  downloader->Init(
      result,
      [this, alive = std::weak_ptr<int>(alive_)](std::shared_ptr<HotfixResultData> done) {
        if (!alive.expired()) OnHotfixComplete(done);
      },
      nullptr, &hotfix->GetHotfixManager());
  TrackFrameworkEvent("Game_Hotfix_Start");
  downloader->StartHotfix();
}

void ProcedureHotfix::OnHotfixComplete(const std::shared_ptr<HotfixResultData>& result) {
  if (auto* hotfix = Service<HotfixComponent>()) hotfix->GetHotfixManager().OnHotfixFinish(*result);
  // Set before the next procedure is requested, because OnLeave reads it to decide on the reload.
  m_HotfixFinished = true;
  // The removal waits for the end of the frame, after the driver's own work on return.
  if (HotfixDownloader* downloader = m_Downloader.Get()) downloader->gameObject()->world().Destroy(downloader);
  // The component lives on until the end of the frame, so the reference is cleared by hand to stop
  // OnUpdate from showing its progress.
  m_Downloader = nullptr;
  PrepareToNextProcedure(&ProcedureLogin::StaticType());
  TrackFrameworkEvent("Game_Hotfix_Finish");
}

void ProcedureHotfix::OnUpdate(ProcedureMachine& machine) {
  if (HotfixDownloader* downloader = m_Downloader.Get())
    if (auto* procedures = Service<ProcedureComponent>())
      procedures->UpdateUILoadingProgress(downloader->Progress(), downloader->ProgressText(), true);
  ProcedureState::OnUpdate(machine);
}

void ProcedureHotfix::OnLeave(ProcedureMachine& machine, bool isShutdown) {
  ProcedureState::OnLeave(machine, isShutdown);
  TrackFrameworkEvent("Game_Start_Step_Hotfix_Leave");
  // A check that ended without a download leaves m_HotfixFinished false, so nothing is reloaded.
  if (!m_HasResUpdate || !m_HotfixFinished) return;
  // Both flags are cleared so that a later visit without a completed download does not reload
  // again.
  m_HasResUpdate = m_HotfixFinished = false;
  TrackFrameworkEvent("Reload_Asset_Start");
  if (auto* asset = Service<AssetComponent>()) asset->LoadManifest();
  if (auto* config = Service<ConfigComponent>()) config->ReloadConfigs();
  if (auto* localization = Service<LocalizationComponent>()) localization->ReInit();
  TrackFrameworkEvent("Reload_Asset_Finish");
}

}  // namespace kestrin::runtime
