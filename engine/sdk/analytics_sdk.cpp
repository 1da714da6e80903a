/*
 * Logs analytics calls as text lines and keeps the state that can be read back: super properties,
 * two ids and the dynamic property provider. Calls that change nothing else go through Record.
 * Setters such as Identify take mutex_ themselves and write the log line and the change under one
 * lock, so the log order matches the order of changes; they must not call Record there, because
 * the mutex is not recursive. Named events are also stored with their properties in events_.
 */
#include "engine/sdk/analytics_sdk.h"

namespace kestrin::engine::sdk {
namespace {

const char* ModeName(AnalyticsMode mode) {
  switch (mode) {
    case AnalyticsMode::Normal:
      return "Normal";
    case AnalyticsMode::Debug:
      return "Debug";
    case AnalyticsMode::DebugOnly:
      return "DebugOnly";
  }
  return "Unknown";
}

const char* Bool(bool value) { return value ? "true" : "false"; }

const char* KindName(AnalyticsSpecialEvent::Kind kind) {
  switch (kind) {
    case AnalyticsSpecialEvent::Kind::FirstTime:
      return "FirstTime";
    case AnalyticsSpecialEvent::Kind::Updatable:
      return "Updatable";
    case AnalyticsSpecialEvent::Kind::Overwritable:
      return "Overwritable";
  }
  return "Unknown";
}

}  // namespace

void AnalyticsSdkStandIn::StartThinkingAnalytics(const AnalyticsToken& token) {
  // A token with app a, url u, Debug, Utc and zone x gives StartThinkingAnalytics(a, u, Debug,
  // Utc, x); an empty zone id drops its comma too.
  Record("StartThinkingAnalytics(" + token.appId + ", " + token.serverUrl + ", " + ModeName(token.mode) + ", " +
         (token.timeZone == AnalyticsTimeZone::Local ? "Local" : "Utc") +
         (token.timeZoneId.empty() ? "" : ", " + token.timeZoneId) + ")");
}

void AnalyticsSdkStandIn::EnableAutoTrack(int events) { Record("EnableAutoTrack(" + std::to_string(events) + ")"); }

void AnalyticsSdkStandIn::EnableTracking(bool enabled) { Record(std::string("EnableTracking(") + Bool(enabled) + ")"); }

void AnalyticsSdkStandIn::EnableLog(bool enabled) { Record(std::string("EnableLog(") + Bool(enabled) + ")"); }

void AnalyticsSdkStandIn::Track(const std::string& eventName, const AnalyticsProperties& properties) {
  // The getter takes and releases mutex_, leaving it free while the provider runs. Calls the
  // provider makes are thus logged ahead of this event, and if it throws, this event is not
  // logged.
  AnalyticsDynamicSuperProperties* provider = DynamicSuperPropertiesProvider();
  // Asked outside the lock: the provider may call back into the SDK.
  AnalyticsProperties dynamic = provider ? provider->GetDynamicSuperProperties() : AnalyticsProperties();
  std::lock_guard lock(mutex_);
  // The log line holds just the name; the properties are in events_. Adding both under one lock
  // keeps named events in the same order in the two lists when several threads track at once.
  calls_.push_back("Track(" + eventName + ")");
  // The kept super properties are not merged in; SuperProperties returns them separately.
  events_.push_back(Event{eventName, properties, std::move(dynamic)});
}

// Special events go to the log alone: the provider is not asked and events_ does not grow. An
// empty extraId leaves an empty place between its commas.
void AnalyticsSdkStandIn::Track(const AnalyticsSpecialEvent& event) {
  Record(std::string("Track(") + KindName(event.kind) + ", " + event.name + ", " + event.extraId + ", " +
         event.properties.dump() + ")");
}

void AnalyticsSdkStandIn::TimeEvent(const std::string& eventName) { Record("TimeEvent(" + eventName + ")"); }

void AnalyticsSdkStandIn::OptInTracking() { Record("OptInTracking"); }

void AnalyticsSdkStandIn::OptOutTracking() { Record("OptOutTracking"); }

void AnalyticsSdkStandIn::Flush() { Record("Flush"); }

void AnalyticsSdkStandIn::SetDynamicSuperProperties(AnalyticsDynamicSuperProperties* provider) {
  std::lock_guard lock(mutex_);
  calls_.push_back(provider ? "SetDynamicSuperProperties(provider)" : "SetDynamicSuperProperties(null)");
  provider_ = provider;
}

AnalyticsDynamicSuperProperties* AnalyticsSdkStandIn::DynamicSuperPropertiesProvider() const {
  std::lock_guard lock(mutex_);
  return provider_;
}

std::string AnalyticsSdkStandIn::GetDeviceId() {
  std::lock_guard lock(mutex_);
  return deviceId_;
}

void AnalyticsSdkStandIn::SetSuperProperties(const AnalyticsProperties& properties) {
  std::lock_guard lock(mutex_);
  calls_.push_back("SetSuperProperties(" + properties.dump() + ")");
  // update replaces whole members: a=1, b=2 updated with b=3 gives a=1, b=3. It throws when handed
  // something other than an object, so a null is logged and otherwise ignored.
  if (properties.is_object()) superProperties_.update(properties);
}

void AnalyticsSdkStandIn::UnsetSuperProperty(const std::string& propertyName) {
  std::lock_guard lock(mutex_);
  calls_.push_back("UnsetSuperProperty(" + propertyName + ")");
  superProperties_.erase(propertyName);
}

void AnalyticsSdkStandIn::ClearSuperProperties() {
  std::lock_guard lock(mutex_);
  calls_.push_back("ClearSuperProperties");
  // An empty object, not null: the erase by name in UnsetSuperProperty throws on a null value.
  superProperties_ = AnalyticsProperties::object();
}

void AnalyticsSdkStandIn::UserSetOnce(const AnalyticsProperties& properties) {
  // dump throws on strings that are not valid UTF-8, and it runs before Record, so such a call
  // leaves no line.
  Record("UserSetOnce(" + properties.dump() + ")");
}

void AnalyticsSdkStandIn::UserSet(const AnalyticsProperties& properties) {
  Record("UserSet(" + properties.dump() + ")");
}

void AnalyticsSdkStandIn::UserUnset(const std::string& propertyName) { Record("UserUnset(" + propertyName + ")"); }

void AnalyticsSdkStandIn::UserAdd(const AnalyticsProperties& properties) {
  Record("UserAdd(" + properties.dump() + ")");
}

void AnalyticsSdkStandIn::UserAppend(const AnalyticsProperties& properties) {
  Record("UserAppend(" + properties.dump() + ")");
}

void AnalyticsSdkStandIn::UserDelete() { Record("UserDelete"); }

void AnalyticsSdkStandIn::Login(const std::string& accountId) { Record("Login(" + accountId + ")"); }

void AnalyticsSdkStandIn::Logout() { Record("Logout"); }

void AnalyticsSdkStandIn::CalibrateTime(int64_t timestamp) {
  Record("CalibrateTime(" + std::to_string(timestamp) + ")");
}

void AnalyticsSdkStandIn::CalibrateTimeWithNtp(const std::string& ntpServer) {
  Record("CalibrateTimeWithNtp(" + ntpServer + ")");
}

void AnalyticsSdkStandIn::PrintLog(const std::string& text) { Record("PrintLog(" + text + ")"); }

std::string AnalyticsSdkStandIn::GetDistinctId() {
  std::lock_guard lock(mutex_);
  return distinctId_;
}

void AnalyticsSdkStandIn::Identify(const std::string& distinctId) {
  std::lock_guard lock(mutex_);
  calls_.push_back("Identify(" + distinctId + ")");
  // Login and Logout are logged without touching this id; it changes here alone.
  distinctId_ = distinctId;
}

AnalyticsProperties AnalyticsSdkStandIn::SuperProperties() const {
  std::lock_guard lock(mutex_);
  return superProperties_;
}

std::vector<std::string> AnalyticsSdkStandIn::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<AnalyticsSdkStandIn::Event> AnalyticsSdkStandIn::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void AnalyticsSdkStandIn::SetDeviceId(std::string deviceId) {
  std::lock_guard lock(mutex_);
  deviceId_ = std::move(deviceId);
}

// Keeps the ids, super properties and provider, so a test can clear the logs after its setup and
// still rely on that setup.
void AnalyticsSdkStandIn::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  events_.clear();
}

void AnalyticsSdkStandIn::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

}  // namespace kestrin::engine::sdk
