#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace kestrin::testing {

// The demo asks a local configuration server that tests do not start; its failed request,
// and the splash's line that it goes to the login for that, are the error lines expected
// of a demo run.
inline std::vector<std::string> ErrorsBesidesTheConfigServer(const engine::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.Texts(engine::LogChannel::Error))
    if (line.find("127.0.0.1:8765/config") == std::string::npos && line != "请求全局配置失败, 直接切入登录流程!")
      errors.push_back(line);
  return errors;
}

}  // namespace kestrin::testing
