#pragma once
// A resolver whose three endpoints are DNS-over-HTTPS services on one HTTPS loopback
// peer with the test certificates, and a record of the events it sends.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/resources/network/doh/doh_manager.h"
#include "tests/runtime/resources/network/network_fixture.h"
#include "tests/support/doh_peer.h"

namespace kestrin::testing {

struct DohEvent {
  std::string name;
  runtime::TgaProperties properties;
  // The property `key`, or null.
  runtime::TgaValue Get(const std::string& key) const {
    for (const auto& [name, value] : properties)
      if (name == key) return value;
    return {};
  }
  bool Has(const std::string& key) const {
    for (const auto& [name, _] : properties)
      if (name == key) return true;
    return false;
  }
};

class DohTest : public NetworkTest {
 protected:
  DohTest() {
    peer_.Start();
    MakeManager();
  }
  ~DohTest() override {
    // Before the services: a held query is cancelled, not waited for.
    manager_.reset();
  }

  void MakeManager() {
    manager_.reset();
    manager_ = std::make_shared<runtime::DoHManager>(
        runtime::DoHSettings{{EndPoint(first_), EndPoint(second_), EndPoint(third_)}, certificates_.caFile().string()});
    manager_->SetLogEvent([this](const std::string& name, const runtime::TgaProperties& properties) {
      std::lock_guard lock(eventsMutex_);
      events_.push_back({name, properties});
    });
  }
  std::string EndPoint(const DohPeer& service) const { return peer_.Url(service.path()); }

  std::vector<DohEvent> Events() {
    std::lock_guard lock(eventsMutex_);
    return events_;
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const DohEvent& event : Events()) names.push_back(event.name);
    return names;
  }
  // Steps frames until the task completes; false when it did not within the bound.
  bool Await(const engine::Task<>& task) {
    return FramesUntil([&] { return task.IsCompleted(); });
  }
  bool Resolve(const std::string& url, int timeoutMilliseconds = 5000) {
    return Await(manager_->QueryAsync(url, timeoutMilliseconds));
  }

  TestCertificates certificates_;
  HttpPeer peer_{certificates_};
  DohPeer first_{peer_, "/first/dns-query"};
  DohPeer second_{peer_, "/second/dns-query"};
  DohPeer third_{peer_, "/third/dns-query"};
  std::shared_ptr<runtime::DoHManager> manager_;

 private:
  std::mutex eventsMutex_;
  std::vector<DohEvent> events_;
};

}  // namespace kestrin::testing
