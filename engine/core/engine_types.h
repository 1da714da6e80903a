#pragma once

namespace kestrin::engine {

// Adds the engine's own object types to the global type registry. Idempotent.
void RegisterEngineTypes();

}  // namespace kestrin::engine
