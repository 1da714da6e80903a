#pragma once
// The mini runtime's one exception type, thrown for programming errors with the runtime's
// own texts. Kept apart from the host's KestrinException so that the asset cache can
// swallow the mini's own failures in load callbacks and let every other error through.

#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/core/kestrin_exception.h"

namespace kestrin::mini {

class MiniKestrinException : public std::runtime_error {
 public:
  MiniKestrinException() : std::runtime_error("") {}
  explicit MiniKestrinException(const std::string& message) : std::runtime_error(message) {}
};

// Runs a host helper whose programming errors the mini runtime must raise as its own:
// the host's KestrinException comes out as a MiniKestrinException with the same text;
// every other error passes unchanged.
template <class F>
decltype(auto) AsMiniErrors(F&& call) {
  try {
    return std::forward<F>(call)();
  } catch (const runtime::KestrinException& e) {
    throw MiniKestrinException(e.what());
  }
}

}  // namespace kestrin::mini
