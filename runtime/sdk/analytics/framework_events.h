#pragma once
// The framework's own analytics events. No SDK component or no analytics bridge means no
// event: the sender never has to check.

#include <string>

#include "runtime/sdk/analytics/tga_value.h"

namespace kestrin::runtime {

// TGAHelper.Track(name, properties, false) on the registered SDK component's bridge;
// no properties are sent as null.
void TrackFrameworkEvent(const std::string& eventName);
void TrackFrameworkEvent(const std::string& eventName, TgaProperties properties);

}  // namespace kestrin::runtime
