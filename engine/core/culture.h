#pragma once
// Cultures as the platform names them. Nothing in the engine formats by culture; the
// framework records which one is current.

#include <string>

namespace kestrin::engine {

struct CultureInfo {
  std::string name;  // "" is the invariant culture
  static CultureInfo Invariant() { return {}; }
  friend bool operator==(const CultureInfo&, const CultureInfo&) = default;
};

// The current culture and the defaults for new threads, of the whole process.
struct Cultures {
  CultureInfo current{"en-US"};
  CultureInfo defaultThreadCurrent{"en-US"};
  CultureInfo defaultThreadCurrentUI{"en-US"};
};

}  // namespace kestrin::engine
