#pragma once
// The results of the global server configuration as the rest of the framework reads them
// (reached as Root.Config.ServerConfigManager). Until a reply has been taken in, every
// answer is empty; the server-configuration request fills them in.

#include <string>

namespace kestrin::runtime {

class ServerConfigManager {
 public:
  virtual ~ServerConfigManager() = default;

  // The base address of remote bundle files that the server announced; empty for none.
  virtual std::string HotfixUrl() const { return {}; }
};

}  // namespace kestrin::runtime
