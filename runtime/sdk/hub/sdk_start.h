#pragma once
// The start of the outside services at launch.

namespace kestrin::runtime {

class SDKComponent;

// Starts the bridges in their fixed order (InitTGA, InitAF, InitFirebase, InitFB,
// InitMAX, InitTopOn, InitApple, InitTapJoy, InitCMP), then sends "SDK_INIT_FINISH"
// without properties. Later bridges lean on earlier ones: the attribution, ad and consent
// bridges send analytics, the consent bridge switches the ad bridge's log.
void StartSdkBridges(SDKComponent& sdk);

}  // namespace kestrin::runtime
