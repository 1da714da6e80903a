#pragma once
// The hot-update procedure, entered when the server configuration announced an app or a
// resource update: it offers the app-update dialog, or checks and downloads the changed
// bundles, and after a completed download reloads the bundle manifest, the configuration
// and the localisation as it is left, before any script of the login procedure runs.

#include <memory>

#include "engine/core/object.h"
#include "runtime/resources/hotfix/hotfix_downloader.h"
#include "runtime/resources/server_config/server_config_manager.h"
#include "runtime/root/procedures/procedure_state.h"

namespace kestrin::runtime {

class ProcedureHotfix : public ProcedureState {
  KESTRIN_OBJECT(ProcedureHotfix, ProcedureState)

 public:
  ProcedureHotfix() = default;

  // The running download; null before the check is Ready and once it completed.
  HotfixDownloader* Downloader() const { return m_Downloader.Get(); }

 protected:
  void OnEnter(ProcedureMachine& machine) override;
  void OnUpdate(ProcedureMachine& machine) override;
  void OnLeave(ProcedureMachine& machine, bool isShutdown) override;

 private:
  // A dialog that does not open is logged: an unforced update goes on as after its skip,
  // a forced one keeps waiting.
  void ShowAppUpdateDialog();
  void SkipAppUpdate(engine::GameObject* dialog);
  void CheckHotfix();
  void OnCheckResult(const std::shared_ptr<HotfixResultData>& result);
  void OnHotfixComplete(const std::shared_ptr<HotfixResultData>& result);

  AppUpdateResult m_AppUpdateResult = AppUpdateResult::NoUpdate;
  bool m_HasResUpdate = false;
  bool m_HotfixFinished = false;
  engine::Ref<HotfixDownloader> m_Downloader;
  // Callbacks of the check, the driver and the dialog report back only while this lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrin::runtime
