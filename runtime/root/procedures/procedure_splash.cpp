#include "runtime/root/procedures/procedure_splash.h"

#include "engine/core/engine.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/server_config/server_config_manager.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/procedures/procedure_hotfix.h"
#include "runtime/root/procedures/procedure_login.h"
#include "runtime/root/root.h"

namespace kestrin::runtime {

const engine::TypeInfo& ProcedureSplash::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedureSplash>("Kestrin.Runtime.ProcedureSplash");
  return type;
}

void ProcedureSplash::OnEnter(ProcedureMachine& machine) {
  ProcedureState::OnEnter(machine);
  m_DecidedProcedure = &ProcedureLogin::StaticType();
  m_ElapsedTime = 0;
  m_CheckFinished = false;
  m_Phase = PhaseSplash;
  CheckUpdate().Detach();
  TrackFrameworkEvent("Game_Start_Step_Splash_Enter");
}

void ProcedureSplash::OnUpdate(ProcedureMachine& machine) {
  ProcedureState::OnUpdate(machine);
  m_ElapsedTime += static_cast<float>(engine::Engine::Current().time().deltaTime());
  if (m_Phase == PhaseLoading) {
    if (m_LoadingAnimFinished && m_CheckFinished) {
      if (m_DecidedProcedure == &ProcedureLogin::StaticType()) Root::TrackGameLaunchEvent(true);
      PrepareToNextProcedure(m_DecidedProcedure);
      m_CheckFinished = false;
    }
  } else if (m_ElapsedTime >= Duration) {
    m_LoadingAnimFinished = false;
    m_Phase = PhaseLoading;
    if (auto* procedures = KestrinComponentsGroup::Find<ProcedureComponent>())
      procedures->ShowUILoading(true, [alive = std::weak_ptr<int>(alive_), this] {
        if (!alive.expired()) m_LoadingAnimFinished = true;
      });
    else
      m_LoadingAnimFinished = true;
    Root::DestroySplashPanel();
  }
}

engine::Task<> ProcedureSplash::CheckUpdate() {
  std::weak_ptr<int> alive = alive_;
  auto* launcher = KestrinComponentsGroup::Find<LauncherComponent>();
  if (launcher && launcher->EditorResourceMode()) {
    m_DecidedProcedure = &ProcedureLogin::StaticType();
    m_CheckFinished = true;
    Log::Info("Editor模式, 跳过热更流程!");
    co_return;
  }
  auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
  std::shared_ptr<ServerConfigManager> servers = config ? config->GetServerConfigManager() : nullptr;
  bool answered = false;
  try {
    if (servers) answered = co_await servers->RequestConfigAsync();
  } catch (...) {
    // A request that raised is a failed one.
    answered = false;
  }
  if (alive.expired()) co_return;
  if (!answered) {
    m_DecidedProcedure = &ProcedureLogin::StaticType();
    m_CheckFinished = true;
    Log::Error("请求全局配置失败, 直接切入登录流程!");
    co_return;
  }
  auto* hotfix = KestrinComponentsGroup::Find<HotfixComponent>();
  if (servers->HasResUpdate() && hotfix) {
    hotfix->SetRemoteResVersion(servers->RemoteResVersion());
    hotfix->RequestRemoteAbConfig();
  }
  if (servers->GetAppUpdateResult() != AppUpdateResult::NoUpdate || servers->HasResUpdate()) {
    m_DecidedProcedure = &ProcedureHotfix::StaticType();
  } else {
    m_DecidedProcedure = &ProcedureLogin::StaticType();
    Log::Info("无需更新app, 且无资源更新!");
  }
  m_CheckFinished = true;
}

}  // namespace kestrin::runtime
