#pragma once
// What a device on the server's tester white list gets: Info-level logging, the
// developer console's entrance and the capture of the engine's log. The console and the
// capture belong to the developer tools; until they exist, only the log level changes.

namespace kestrin::runtime {

class TesterTools {
 public:
  virtual ~TesterTools() = default;
  // Switches the tools on. Called at most once per run.
  virtual void SwitchOn() = 0;
};

// Sets the log level to Info; the console and the log capture plug in here.
class DefaultTesterTools final : public TesterTools {
 public:
  void SwitchOn() override;
};

}  // namespace kestrin::runtime
