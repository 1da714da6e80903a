#include "engine/sdk/facebook_sdk.h"

namespace kestrin::engine::sdk {

void FacebookSdkStandIn::SetAdvertiserTrackingEnabled(bool enabled) {
  Record(std::string("SetAdvertiserTrackingEnabled(") + (enabled ? "true" : "false") + ")");
}

void FacebookSdkStandIn::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
  std::string list;
  for (const auto& option : options) list += (list.empty() ? "" : ",") + option;
  Record("SetDataProcessingOptions([" + list + "], " + std::to_string(country) + ", " + std::to_string(state) + ")");
}

std::vector<std::string> FacebookSdkStandIn::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FacebookSdkStandIn::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

}  // namespace kestrin::engine::sdk
