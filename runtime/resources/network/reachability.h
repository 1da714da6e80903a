#pragma once
// Whether the device reports any network: an interface that is up, not the loopback,
// and has an IPv4 or IPv6 address.

namespace kestrin::runtime {

bool AnyNetworkReachable();

}  // namespace kestrin::runtime
