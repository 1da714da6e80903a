#pragma once
// The program's libraries, wired together: the framework's and the mini runtime's object
// types, and the mini runtime's Lua surface in every environment the host's Lua component
// makes. Before any engine exists, so that type lookups by name see every module.

namespace kestrin::app {

// Idempotent.
void RegisterProgramTypes();

}  // namespace kestrin::app
