/*
 * Sends the framework's events through the analytics bridge of the registered SDK component; both
 * overloads look the bridge up anew and drop the event when there is none.
 */
#include "runtime/sdk/analytics/framework_events.h"

#include "runtime/core/root/kestrin_components_group.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {
namespace {

TGAHelper* Bridge() {
  auto* sdk = KestrinComponentsGroup::Find<SDKComponent>();
  return sdk ? sdk->GetTGAHelper() : nullptr;
}

}  // namespace

void TrackFrameworkEvent(const std::string& eventName) {
  if (TGAHelper* tga = Bridge()) tga->Track(eventName, nullptr, false);
}

void TrackFrameworkEvent(const std::string& eventName, TgaProperties properties) {
  // Track may edit this by-value copy.
  if (TGAHelper* tga = Bridge()) tga->Track(eventName, &properties, false);
}

}  // namespace kestrin::runtime
