/*
 * Connects the framework's event facade to the analytics bridge. InstallFrameworkEventSink hands
 * over one sink object, whose methods find the current bridge through the registered SDK
 * component.
 */
#include "runtime/sdk/analytics/framework_event_sink.h"

#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {
namespace {

TGAHelper* Bridge() {
  auto* sdk = KestrinComponentsGroup::Find<SDKComponent>();
  return sdk ? sdk->GetTGAHelper() : nullptr;
}

class SdkFrameworkEventSink : public FrameworkEventSink {
 public:
  void Track(const std::string& eventName, TgaProperties* properties) override {
    // With no bridge the event is dropped, not queued.
    if (TGAHelper* tga = Bridge()) tga->Track(eventName, properties, false);
  }
  std::string DeviceId() override {
    TGAHelper* tga = Bridge();
    return tga ? tga->GetDeviceID() : std::string();
  }
};

}  // namespace

void InstallFrameworkEventSink() {
  // Static because the facade receives its address.
  static SdkFrameworkEventSink sink;
  SetFrameworkEventSink(&sink);
}

}  // namespace kestrin::runtime
