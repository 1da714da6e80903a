#include "runtime/sdk/hub/sdk_start.h"

#include <exception>
#include <string>
#include <utility>

#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/log/log.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {

void StartSdkBridges(SDKComponent& sdk) {
  using Step = void (SDKComponent::*)();
  static constexpr std::pair<const char*, Step> kSteps[] = {
      {"InitTGA", &SDKComponent::InitTGA},           {"InitAF", &SDKComponent::InitAF},
      {"InitFirebase", &SDKComponent::InitFirebase}, {"InitFB", &SDKComponent::InitFB},
      {"InitMAX", &SDKComponent::InitMAX},           {"InitTopOn", &SDKComponent::InitTopOn},
      {"InitApple", &SDKComponent::InitApple},       {"InitTapJoy", &SDKComponent::InitTapJoy},
      {"InitCMP", &SDKComponent::InitCMP},
  };
  for (const auto& [name, step] : kSteps) {
    // A bridge's start raises for a missing configuration key or a value of the wrong
    // kind. Out of here it would leave the game at the launch for good; the bridge is
    // named instead and the start goes on with the next one.
    try {
      (sdk.*step)();
    } catch (const std::exception& e) {
      Log::Error("{0} 启动失败: {1}", name, std::string(e.what()));
    }
  }
  TrackFrameworkEvent("SDK_INIT_FINISH");
}

}  // namespace kestrin::runtime
