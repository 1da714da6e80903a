#pragma once
// What a device on the tester white list switches on: Info logging, the capture of the
// engine's log and the debug entrance. Installed for the server configuration by the
// runtime's type registration.

#include "runtime/resources/server_config/tester_tools.h"

namespace kestrin::runtime {

class DeveloperTesterTools final : public TesterTools {
 public:
  void SwitchOn() override;
};

}  // namespace kestrin::runtime
