#include "runtime/sdk/hub/sdk_start.h"

#include "runtime/core/analytics/framework_events.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {

void StartSdkBridges(SDKComponent& sdk) {
  sdk.InitTGA();
  sdk.InitAF();
  sdk.InitFirebase();
  sdk.InitFB();
  sdk.InitMAX();
  sdk.InitTopOn();
  sdk.InitApple();
  sdk.InitTapJoy();
  sdk.InitCMP();
  TrackFrameworkEvent("SDK_INIT_FINISH");
}

}  // namespace kestrin::runtime
