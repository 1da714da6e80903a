#pragma once
// The framework's analytics events, by name, as the procedures send them.

#include <string>
#include <vector>

#include "runtime/core/analytics/framework_events.h"

namespace kestrin::testing {

class EventRecorder : public runtime::FrameworkEventSink {
 public:
  void Track(const std::string& eventName, runtime::TgaProperties*) override { names.push_back(eventName); }
  std::string DeviceId() override { return ""; }
  std::vector<std::string> names;
};

}  // namespace kestrin::testing
