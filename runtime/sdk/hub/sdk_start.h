#pragma once
// The start of the outside services at launch.

namespace kestrin::runtime {

class SDKComponent;

// Starts the bridges in their fixed order (InitTGA, InitAF, InitFirebase, InitFB,
// InitMAX, InitTopOn, InitApple, InitTapJoy, InitCMP), then sends "SDK_INIT_FINISH"
// without properties. A bridge whose start raises (a missing configuration key, a value
// of the wrong kind) is logged at Error level as "{name} 启动失败: {reason}" and the
// others still start. Later bridges lean on earlier ones: the attribution, ad and consent
// bridges send analytics, the consent bridge switches the ad bridge's log.
void StartSdkBridges(SDKComponent& sdk);

}  // namespace kestrin::runtime
