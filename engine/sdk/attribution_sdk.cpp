#include "engine/sdk/attribution_sdk.h"

namespace kestrin::engine::sdk {

void AttributionSdkStandIn::SendEvent(const std::string& eventName, const AttributionEventValues& eventValues) {
  std::lock_guard lock(mutex_);
  events_.push_back({eventName, eventValues});
}

void AttributionSdkStandIn::UpdateServerUninstallToken(const std::string& token) {
  std::lock_guard lock(mutex_);
  uninstallTokens_.push_back(token);
}

std::vector<std::string> AttributionSdkStandIn::UninstallTokens() const {
  std::lock_guard lock(mutex_);
  return uninstallTokens_;
}

std::vector<AttributionSdkStandIn::Event> AttributionSdkStandIn::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

}  // namespace kestrin::engine::sdk
