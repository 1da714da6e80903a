#pragma once
// The framework's own analytics events. The analytics bridge lives high in the house, so
// the framework reaches it through this facade, which the bridge installs. No installed
// sink, no SDK component or no analytics bridge means no event: the sender never has to
// check.

#include <string>

#include "runtime/core/analytics/tga_value.h"

namespace kestrin::runtime {

// Where the framework's events go: the analytics bridge of the registered SDK component.
class FrameworkEventSink {
 public:
  virtual ~FrameworkEventSink() = default;
  // TGAHelper.Track(name, properties, false); null properties are sent as null. The
  // properties are the facade's own copy, which the bridge may change in place.
  virtual void Track(const std::string& eventName, TgaProperties* properties) = 0;
  // The analytics SDK's device id, "" without a bridge.
  virtual std::string DeviceId() = 0;
};

// Installs the sink (null uninstalls). The sink must outlive every later send.
void SetFrameworkEventSink(FrameworkEventSink* sink);

void TrackFrameworkEvent(const std::string& eventName);
void TrackFrameworkEvent(const std::string& eventName, TgaProperties properties);
// The analytics device id, "" when nothing is installed or there is no bridge.
std::string FrameworkAnalyticsDeviceId();

}  // namespace kestrin::runtime
