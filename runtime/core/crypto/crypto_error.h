#pragma once
// A cipher or encoding operation that could not be carried out: a key or IV of the wrong
// size, bad padding, a ciphertext that is not whole blocks, text that is not Base64.
// Messages never carry key, IV or plaintext bytes.

#include <stdexcept>
#include <string>

namespace kestrin::runtime {

class CryptoError : public std::runtime_error {
 public:
  explicit CryptoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kestrin::runtime
