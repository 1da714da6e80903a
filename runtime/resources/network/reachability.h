#pragma once
// Whether the device reports any network: an interface that is up, not the loopback,
// and has an IPv4 or IPv6 address. Tests put a probe of their own in its place to turn
// the network off and on.

#include <functional>

namespace kestrin::runtime {

// Safe on any thread: asks the installed probe, or the system's interfaces.
bool AnyNetworkReachable();
// Installs `probe` in place of the interface check; an empty function puts the check
// back.
void SetReachabilityProbe(std::function<bool()> probe);

}  // namespace kestrin::runtime
