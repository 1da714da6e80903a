#pragma once
// Where the resolver sends its queries and whom it trusts there.

#include <string>
#include <vector>

namespace kestrin::runtime {

class ConfigComponent;

struct DoHSettings {
  // Endpoint URLs, each whole (scheme, host, port and path), tried in this order.
  std::vector<std::string> endPoints;
  // A PEM file of trusted roots; empty: the system's.
  std::string caBundle;

  // The endpoints of the packaged configuration's "DoHEndPoints" (URLs separated by "|",
  // empty pieces dropped), else Cloudflare's resolver by its two IPv4 addresses and then
  // by its name. `config` may be null.
  static DoHSettings FromConfig(const ConfigComponent* config, std::string caBundle);
};

}  // namespace kestrin::runtime
