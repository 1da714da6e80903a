#pragma once
// What a host that runs a game asks of the start-up: whether the boot scene holds the
// framework components the start-up needs before the entry script can run, and whether
// the entry script failed.

#include <string>
#include <vector>

namespace kestrin::runtime {

// The full type names of the components the start-up needs that the loaded scenes lack,
// in the order the start-up asks for them; empty when each is there. REQUIRES: the boot
// scene is loaded (its components have had their creation hooks).
std::vector<std::string> MissingStartupComponents();

// The game's script folders ("Assets/LuaScripts/Logics") whose bundle was missing when the
// Lua host first looked a module up; empty before that or when each was there.
std::vector<std::string> MissingScriptFolders();

// True once the entry script failed to load or raised; its errors are in the engine's log.
bool EntryScriptFailed();

}  // namespace kestrin::runtime
