/*
 * Switches the tester tools on in turn: the log level first, then the entrance button, then the
 * log capture.
 */
#include "runtime/presentation/tools/console/developer_tester_tools.h"

#include "runtime/core/log/log.h"
#include "runtime/presentation/tools/console/backdoor.h"
#include "runtime/presentation/tools/console/engine_log_receiver.h"

namespace kestrin::runtime {

void DeveloperTesterTools::SwitchOn() {
  Log::SetLogLevel(Log::LogLevel::Info);
  Backdoor::Init();
  EngineLogReceiver::Init();
}

}  // namespace kestrin::runtime
