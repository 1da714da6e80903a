#pragma once
// A root object with the configuration, network and analytics components, test keys in
// CipherHelper, a resolver that tests steer, and helpers that step frames until an
// answer arrives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/net/http_client.h"
#include "engine/sdk/analytics_sdk.h"
#include "runtime/core/components/aes_passward.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/network/host_resolver.h"
#include "runtime/resources/network/network_component.h"
#include "runtime/resources/network/network_helper.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "runtime/sdk/hub/sdk_component.h"
#include "tests/support/http_peer.h"
#include "tests/support/key_record.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::testing {

// Test keys only.
inline constexpr const char* kTestHttpKey = kGameKeys.http;

// A resolver whose answers the test sets. QueryAsync completes at once unless stalled.
class StandInResolver : public runtime::HostResolver {
 public:
  void SetLogEvent(LogEventHandler handler) override {
    std::lock_guard lock(mutex_);
    logEvent_ = std::move(handler);
  }
  void ResoluteAll(const std::vector<std::string>& hosts) override {
    std::lock_guard lock(mutex_);
    resolved_.push_back(hosts);
  }
  engine::Task<> QueryAsync(const std::string& url, int timeoutMilliseconds) override {
    std::lock_guard lock(mutex_);
    queries_.emplace_back(url, timeoutMilliseconds);
    if (!stalled_) pending_.SetResult();
    engine::Task<> task = pending_.GetTask();
    pending_ = {};
    return task;
  }
  bool GetHostAddress(const std::string& url, std::string& host, std::string& ip) override {
    std::lock_guard lock(mutex_);
    for (const auto& [name, addresses] : addresses_)
      if (url.find("://" + name) != std::string::npos && !addresses.empty()) {
        host = name;
        ip = addresses.front().find(':') != std::string::npos ? "[" + addresses.front() + "]" : addresses.front();
        return true;
      }
    host.clear();
    ip.clear();
    return false;
  }
  std::optional<std::vector<std::string>> GetIPAddresses(const std::string& host) override {
    std::lock_guard lock(mutex_);
    auto it = addresses_.find(host);
    if (it == addresses_.end()) return std::nullopt;
    return it->second;
  }

  void Map(const std::string& host, std::vector<std::string> addresses) {
    std::lock_guard lock(mutex_);
    addresses_[host] = std::move(addresses);
  }
  void Stall() {
    std::lock_guard lock(mutex_);
    stalled_ = true;
  }
  // Raises an analytics event from a thread of its own, as the real resolver does.
  void RaiseFromWorker(const std::string& name, runtime::TgaProperties properties) {
    LogEventHandler handler;
    {
      std::lock_guard lock(mutex_);
      handler = logEvent_;
    }
    std::thread([handler, name, properties] {
      if (handler) handler(name, properties);
    }).join();
  }
  std::vector<std::vector<std::string>> Resolved() {
    std::lock_guard lock(mutex_);
    return resolved_;
  }
  std::vector<std::pair<std::string, int>> Queries() {
    std::lock_guard lock(mutex_);
    return queries_;
  }

 private:
  std::mutex mutex_;
  LogEventHandler logEvent_;
  std::vector<std::vector<std::string>> resolved_;
  std::vector<std::pair<std::string, int>> queries_;
  std::map<std::string, std::vector<std::string>> addresses_;
  engine::Promise<> pending_;
  bool stalled_ = false;
};

class NetworkTest : public RuntimeTest {
 protected:
  NetworkTest() {
    InitCipherWith();
    runtime::HostResolver::SetInstance(resolver_);
    root_ = engine::GameObject::Create("Kestrin");
    config_ = root_->AddComponent<runtime::ConfigComponent>();
    network_ = root_->AddComponent<runtime::NetworkComponent>();
  }
  ~NetworkTest() override {
    runtime::HostResolver::SetInstance(nullptr);
    runtime::NetworkHelper::SetMaxInflatedSize(runtime::NetworkHelper::kDefaultMaxInflatedSize);
    runtime::CipherHelper::ResetForTests();
  }

  // An SDK hub whose analytics bridge reports `deviceId`.
  runtime::TGAHelper* AddAnalytics(const std::string& deviceId) {
    auto* sdk = root_->AddComponent<runtime::SDKComponent>();
    auto* tga = root_->AddComponent<runtime::TGAHelper>();
    analytics_->SetDeviceId(deviceId);
    tga->SetSdk(analytics_);
    sdk->m_TGAHelper = tga;
    return tga;
  }

  // A configuration entry whose release value is `value`.
  void SetConfig(const std::string& key, const std::string& value) {
    config_->Manager().AddConfig(key, false, 0, 0, "develop-value");
    config_->Manager().AddConfig(key, false, 0, 0, value);
  }

  // Steps frames (with a little real time between them) until `done`, at most ~10 s.
  template <class Pred>
  bool FramesUntil(Pred done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // Sends and waits for the answer; null when none came.
  std::shared_ptr<runtime::HttpData> SendAndWait(runtime::IHttpRequest& request, bool dohMode = false) {
    std::shared_ptr<runtime::HttpData> answer;
    request.Send([&](std::shared_ptr<runtime::HttpData> data) { answer = std::move(data); }, dohMode);
    EXPECT_EQ(answer, nullptr) << "the answer came inside Send";
    FramesUntil([&] { return answer != nullptr; });
    return answer;
  }

  std::shared_ptr<StandInResolver> resolver_ = std::make_shared<StandInResolver>();
  std::shared_ptr<engine::sdk::AnalyticsSdkStandIn> analytics_ = std::make_shared<engine::sdk::AnalyticsSdkStandIn>();
  engine::GameObject* root_ = nullptr;
  runtime::ConfigComponent* config_ = nullptr;
  runtime::NetworkComponent* network_ = nullptr;
};

}  // namespace kestrin::testing
