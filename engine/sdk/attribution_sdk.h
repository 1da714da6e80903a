#pragma once
// The attribution SDK as the platform offers it. AttributionSdkStandIn records every call.

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kestrin::engine::sdk {

// Event values as the SDK takes them: text to text.
using AttributionEventValues = std::map<std::string, std::string>;

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void SendEvent(const std::string& eventName, const AttributionEventValues& eventValues) = 0;
  // The push token, for uninstall measurement.
  virtual void UpdateServerUninstallToken(const std::string& token) = 0;
};

// Safe on any thread.
class AttributionSdkStandIn : public AttributionSdk {
 public:
  struct Event {
    std::string name;
    AttributionEventValues values;
  };
  void SendEvent(const std::string& eventName, const AttributionEventValues& eventValues) override;
  void UpdateServerUninstallToken(const std::string& token) override;
  std::vector<Event> Events() const;
  std::vector<std::string> UninstallTokens() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<std::string> uninstallTokens_;
};

}  // namespace kestrin::engine::sdk
