/*
 * Brings up the services the later procedures use, all within one OnEnter, and then requests the
 * splash procedure. The steps run in a fixed order: configuration, localisation, network, SDK
 * bridges. Each service is looked up on its own, so a missing one costs only its own step and an
 * error in the log.
 */
#include "runtime/root/procedures/procedure_launch.h"

#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/localization/localization_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/network/network_component.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/procedures/procedure_splash.h"
#include "runtime/sdk/hub/sdk_component.h"
#include "runtime/sdk/hub/sdk_start.h"

namespace kestrin::runtime {

const engine::TypeInfo& ProcedureLaunch::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedureLaunch>("Kestrin.Runtime.ProcedureLaunch");
  return type;
}

void ProcedureLaunch::OnEnter(ProcedureMachine& machine) {
  ProcedureState::OnEnter(machine);
  // Configuration is loaded first, so the steps below start with it already read.
  if (auto* config = KestrinComponentsGroup::Find<ConfigComponent>())
    config->LoadConfigs();
  else
    Log::Error("Config Component 无效。");
  if (auto* localization = KestrinComponentsGroup::Find<LocalizationComponent>())
    localization->Init();
  else
    Log::Error("Localization Component 无效。");
  if (auto* network = KestrinComponentsGroup::Find<NetworkComponent>())
    network->Init();
  else
    Log::Error("Network Component 无效。");
  if (auto* sdk = KestrinComponentsGroup::Find<SDKComponent>())
    StartSdkBridges(*sdk);
  else
    Log::Error("SDK Component 无效。");
  // Requested last and outside the branches, so the launch moves on even when services were
  // missing.
  PrepareToNextProcedure(&ProcedureSplash::StaticType());
}

}  // namespace kestrin::runtime
