#pragma once

#include <string>
#include <vector>

namespace kestrin::app {

// Returns the process exit status.
int RunCommand(const std::vector<std::string>& args);

}  // namespace kestrin::app
