#pragma once
// One analytics event of the resolver: its name and its properties in the order added.

#include <string>

#include "runtime/resources/network/host_resolver.h"

namespace kestrin::runtime {

class DohLog {
 public:
  explicit DohLog(std::string trackName) : trackName_(std::move(trackName)) {}
  // Adds a property; a key already present keeps its first value.
  DohLog& AddProperty(const std::string& key, TgaValue value) {
    for (const auto& [name, _] : properties_)
      if (name == key) return *this;
    properties_.emplace_back(key, std::move(value));
    return *this;
  }
  // Hands the event to `hook` on the calling thread; nothing without a hook.
  void Track(const HostResolver::LogEventHandler& hook) const {
    if (hook) hook(trackName_, properties_);
  }

 private:
  std::string trackName_;
  TgaProperties properties_;
};

}  // namespace kestrin::runtime
