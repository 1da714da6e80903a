#pragma once
// Runs one hook or callback so that an escaping exception is written to the engine's
// error log and the caller goes on with the next one.

#include <exception>

#include "engine/core/log.h"

namespace kestrin::engine {

template <class Fn>
void RunIsolated(Fn&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    EngineLog::Exception(e);
  } catch (...) {
    EngineLog::Error("unknown exception in a hook");
  }
}

}  // namespace kestrin::engine
