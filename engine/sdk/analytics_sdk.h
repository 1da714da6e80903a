#pragma once
// The analytics SDK as the platform offers it: one default instance that is started with a
// token, records events with properties, adds the super properties it keeps and pulls
// dynamic ones from a provider at every event. AnalyticsSdkStandIn records every call so
// that tests and the demo can see what reached the SDK.

#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kestrin::engine::sdk {

// Event and super properties as the SDK takes them: a JSON object, or null for none.
using AnalyticsProperties = nlohmann::ordered_json;

enum class AnalyticsMode { Normal = 0, Debug = 1, DebugOnly = 2 };
enum class AnalyticsTimeZone { Local, Utc };

struct AnalyticsToken {
  std::string appId;
  std::string serverUrl;
  AnalyticsMode mode = AnalyticsMode::Normal;
  AnalyticsTimeZone timeZone = AnalyticsTimeZone::Local;
  std::string timeZoneId;  // empty: none
};

// Supplies the properties that change between events. The SDK calls it on the thread that
// records each event.
class AnalyticsDynamicSuperProperties {
 public:
  virtual ~AnalyticsDynamicSuperProperties() = default;
  virtual AnalyticsProperties GetDynamicSuperProperties() = 0;
};

// Automatic events for EnableAutoTrack, combined with "|".
enum AnalyticsAutoTrack : int { kAppStart = 1, kAppEnd = 2, kAppCrash = 16, kAppInstall = 32, kAllAutoTrack = 51 };

// The events the service treats specially: a first-time event is counted once per
// device (or per `extraId`), an updatable one changes the record stored under `extraId`,
// an overwritable one replaces it.
struct AnalyticsSpecialEvent {
  enum class Kind { FirstTime, Updatable, Overwritable };
  Kind kind = Kind::FirstTime;
  std::string name;
  AnalyticsProperties properties;  // an object or null
  std::string extraId;             // empty: none
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;

  virtual void StartThinkingAnalytics(const AnalyticsToken& token) = 0;
  // `events`: AnalyticsAutoTrack flags.
  virtual void EnableAutoTrack(int events) = 0;
  virtual void EnableTracking(bool enabled) = 0;
  virtual void EnableLog(bool enabled) = 0;
  // `properties` is an object or null.
  virtual void Track(const std::string& eventName, const AnalyticsProperties& properties) = 0;
  virtual void Track(const AnalyticsSpecialEvent& event) = 0;
  // Starts timing `eventName`: its next Track carries the time since.
  virtual void TimeEvent(const std::string& eventName) = 0;
  // Opt in resumes tracking; opt out stops it and drops what is queued.
  virtual void OptInTracking() = 0;
  virtual void OptOutTracking() = 0;
  // Sends what is queued now.
  virtual void Flush() = 0;
  // The provider is asked at every later event. It must outlive its registration: set
  // another provider, or null, before it goes.
  virtual void SetDynamicSuperProperties(AnalyticsDynamicSuperProperties* provider) = 0;
  virtual AnalyticsDynamicSuperProperties* DynamicSuperPropertiesProvider() const = 0;
  // The id the service gives this installation; empty when it has none.
  virtual std::string GetDeviceId() = 0;

  // Super properties: added by the SDK to every later event. `properties` is an object;
  // SetSuperProperties adds or replaces its members.
  virtual void SetSuperProperties(const AnalyticsProperties& properties) = 0;
  virtual void UnsetSuperProperty(const std::string& propertyName) = 0;
  virtual void ClearSuperProperties() = 0;
  // User properties that the service keeps at their first value. `properties` is an object.
  virtual void UserSetOnce(const AnalyticsProperties& properties) = 0;
  // User properties; `properties` is an object. UserAdd adds numbers to the service's
  // totals, UserAppend appends list elements.
  virtual void UserSet(const AnalyticsProperties& properties) = 0;
  virtual void UserUnset(const std::string& propertyName) = 0;
  virtual void UserAdd(const AnalyticsProperties& properties) = 0;
  virtual void UserAppend(const AnalyticsProperties& properties) = 0;
  virtual void UserDelete() = 0;
  // Events are counted under the account until Logout.
  virtual void Login(const std::string& accountId) = 0;
  virtual void Logout() = 0;
  // Corrects the SDK's clock to `timestamp` (Unix milliseconds), or to an NTP server's.
  virtual void CalibrateTime(int64_t timestamp) = 0;
  virtual void CalibrateTimeWithNtp(const std::string& ntpServer) = 0;
  // The SDK's own log printer.
  virtual void PrintLog(const std::string& text) = 0;
  // The id events are counted under until an account logs in; Identify replaces it.
  virtual std::string GetDistinctId() = 0;
  virtual void Identify(const std::string& distinctId) = 0;
};

// Records the calls it receives. Safe on any thread.
class AnalyticsSdkStandIn : public AnalyticsSdk {
 public:
  struct Event {
    std::string name;
    AnalyticsProperties properties;         // as given to Track
    AnalyticsProperties dynamicProperties;  // pulled from the provider; null without one
  };

  void StartThinkingAnalytics(const AnalyticsToken& token) override;
  void EnableAutoTrack(int events) override;
  void EnableTracking(bool enabled) override;
  void EnableLog(bool enabled) override;
  void Track(const std::string& eventName, const AnalyticsProperties& properties) override;
  void Track(const AnalyticsSpecialEvent& event) override;
  void TimeEvent(const std::string& eventName) override;
  void OptInTracking() override;
  void OptOutTracking() override;
  void Flush() override;
  void SetDynamicSuperProperties(AnalyticsDynamicSuperProperties* provider) override;
  AnalyticsDynamicSuperProperties* DynamicSuperPropertiesProvider() const override;
  std::string GetDeviceId() override;
  void SetSuperProperties(const AnalyticsProperties& properties) override;
  void UnsetSuperProperty(const std::string& propertyName) override;
  void ClearSuperProperties() override;
  void UserSetOnce(const AnalyticsProperties& properties) override;
  void UserSet(const AnalyticsProperties& properties) override;
  void UserUnset(const std::string& propertyName) override;
  void UserAdd(const AnalyticsProperties& properties) override;
  void UserAppend(const AnalyticsProperties& properties) override;
  void UserDelete() override;
  void Login(const std::string& accountId) override;
  void Logout() override;
  void CalibrateTime(int64_t timestamp) override;
  void CalibrateTimeWithNtp(const std::string& ntpServer) override;
  void PrintLog(const std::string& text) override;
  std::string GetDistinctId() override;
  void Identify(const std::string& distinctId) override;

  // The super properties it keeps, as the calls above left them.
  AnalyticsProperties SuperProperties() const;

  // Every call in order, one line each, as "EnableTracking(true)" or
  // "UserSetOnce({\"a\":1})", special events as "Track(FirstTime, name, extraId, {...})";
  // the questions (GetDeviceId, GetDistinctId) are not shown.
  std::vector<std::string> Calls() const;
  std::vector<Event> Events() const;
  void SetDeviceId(std::string deviceId);
  void Clear();

 private:
  void Record(std::string call);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<Event> events_;
  AnalyticsDynamicSuperProperties* provider_ = nullptr;
  std::string deviceId_ = "stand-in-analytics-device";
  std::string distinctId_ = "stand-in-distinct-id";
  AnalyticsProperties superProperties_ = AnalyticsProperties::object();
};

}  // namespace kestrin::engine::sdk
