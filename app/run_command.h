#pragma once

#include <string>
#include <vector>

namespace kestrin::app {

// Returns the process exit status.
int RunCommand(const std::vector<std::string>& args);

// Registers the runtime's types and the command's own boot-scene behaviours (the start-up
// and procedure reports), which a game's boot scene may name.
void RegisterCommandTypes();

}  // namespace kestrin::app
