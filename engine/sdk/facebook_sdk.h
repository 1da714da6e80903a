#pragma once
// The Facebook SDK as the platform offers it. FacebookSdkStandIn records every call.

#include <mutex>
#include <string>
#include <vector>

namespace kestrin::engine::sdk {

class FacebookSdk {
 public:
  virtual ~FacebookSdk() = default;
  // Advertising privacy.
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
};

// Safe on any thread.
class FacebookSdkStandIn : public FacebookSdk {
 public:
  void SetAdvertiserTrackingEnabled(bool enabled) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;

  // Every call in order, one line each, as "SetAdvertiserTrackingEnabled(true)".
  std::vector<std::string> Calls() const;

 private:
  void Record(std::string call);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

}  // namespace kestrin::engine::sdk
