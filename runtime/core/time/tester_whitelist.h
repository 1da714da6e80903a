#pragma once
// Whether the server configuration has recognised this device as a tester on its white
// list. Developer time mode reads it on every use, so an answer that arrives late counts.

namespace kestrin::runtime {

class TesterWhitelist {
 public:
  virtual ~TesterWhitelist() = default;
  virtual bool IsWhitelistDevice() const = 0;
};

}  // namespace kestrin::runtime
