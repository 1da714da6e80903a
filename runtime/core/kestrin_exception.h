#pragma once
// The framework's one exception type, thrown for programming errors. Messages are the
// framework's own texts.

#include <stdexcept>
#include <string>

namespace kestrin::runtime {

class KestrinException : public std::runtime_error {
 public:
  KestrinException() : std::runtime_error("") {}
  explicit KestrinException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kestrin::runtime
