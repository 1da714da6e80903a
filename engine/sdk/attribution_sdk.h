#pragma once
// The attribution SDK as the platform offers it: started with a developer key, the store
// app id and a conversion listener, it reports the install's conversion data and the data
// of app opens from links to that listener, as JSON texts, on its own schedule.
// AttributionSdkStandIn answers as it is told and records every call.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::engine::sdk {

// Event values as the SDK takes them: text to text.
using AttributionEventValues = std::map<std::string, std::string>;

// The SDK calls these by name, possibly on one of its own threads.
class AttributionConversionListener {
 public:
  virtual ~AttributionConversionListener() = default;
  // The install's attribution, a JSON object text.
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  // The link an app open came from, a JSON object text.
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  // The SDK keeps a share of the listener for as long as it reports.
  virtual void InitSdk(const std::string& devKey, const std::string& appId,
                       std::shared_ptr<AttributionConversionListener> listener) = 0;
  virtual void SetIsDebug(bool isDebug) = 0;
  virtual void SetCustomerUserId(const std::string& customerUserId) = 0;
  virtual void SetAdditionalData(const AttributionEventValues& additionalData) = 0;
  // Reporting begins after this.
  virtual void StartSdk() = 0;
  virtual void SendEvent(const std::string& eventName, const AttributionEventValues& eventValues) = 0;
  // The SDK's own id of this device.
  virtual std::string GetAppsFlyerId() = 0;
  // The push token, for uninstall measurement.
  virtual void UpdateServerUninstallToken(const std::string& token) = 0;
  // The SDK's own log, written only while its debug mode is on.
  virtual void AFLog(const std::string& methodName, const std::string& text) = 0;
};

// Reports nothing until told to. Reports go to the listener given to InitSdk, posted to
// the main thread, or, with SetReportsOnWorkerThread, from a worker thread that has
// finished before the raising call returns; before InitSdk they are dropped. Safe on any
// thread.
class AttributionSdkStandIn : public AttributionSdk {
 public:
  struct Event {
    std::string name;
    AttributionEventValues values;
  };
  void InitSdk(const std::string& devKey, const std::string& appId,
               std::shared_ptr<AttributionConversionListener> listener) override;
  void SetIsDebug(bool isDebug) override;
  void SetCustomerUserId(const std::string& customerUserId) override;
  void SetAdditionalData(const AttributionEventValues& additionalData) override;
  void StartSdk() override;
  void SendEvent(const std::string& eventName, const AttributionEventValues& eventValues) override;
  std::string GetAppsFlyerId() override;
  void UpdateServerUninstallToken(const std::string& token) override;
  void AFLog(const std::string& methodName, const std::string& text) override;

  // ---- what it answers ----
  // Conversion data reported once StartSdk has been called; nullopt (the default): none.
  void SetConversionDataOnStart(std::optional<std::string> conversionData);
  void SetAppsFlyerId(std::string id);
  void SetReportsOnWorkerThread(bool onWorker);
  // Reports as the SDK makes them.
  void RaiseConversionDataSuccess(const std::string& conversionData);
  void RaiseConversionDataFail(const std::string& error);
  void RaiseAppOpenAttribution(const std::string& attributionData);
  void RaiseAppOpenAttributionFailure(const std::string& error);

  // Every call in order, one line each, as "SetIsDebug(true)"; events, tokens and log lines
  // are kept apart below, and the questions (GetAppsFlyerId) are not shown.
  std::vector<std::string> Calls() const;
  std::vector<Event> Events() const;
  std::vector<std::string> UninstallTokens() const;
  // The log lines written while debug mode was on, as method label then text.
  std::vector<std::string> DebugLog() const;

 private:
  void Record(std::string call);
  // Hands `report` to the listener on the chosen thread; dropped without a listener.
  void Report(void (AttributionConversionListener::*report)(const std::string&), const std::string& text);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<Event> events_;
  std::vector<std::string> uninstallTokens_;
  std::vector<std::string> debugLog_;
  std::shared_ptr<AttributionConversionListener> listener_;
  bool isDebug_ = false;
  bool reportsOnWorker_ = false;
  std::optional<std::string> conversionDataOnStart_;
  std::string appsFlyerId_ = "stand-in-appsflyer-id";
};

}  // namespace kestrin::engine::sdk
