#pragma once
// The mini runtime's one exception type, thrown for programming errors with the runtime's
// own texts. Kept apart from the host's KestrinException so that the asset cache can
// swallow the mini's own failures in load callbacks and let every other error through.

#include <stdexcept>
#include <string>

namespace kestrin::mini {

class MiniKestrinException : public std::runtime_error {
 public:
  MiniKestrinException() : std::runtime_error("") {}
  explicit MiniKestrinException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kestrin::mini
