#pragma once
// The global configuration service on an HttpPeer: it reads the enciphered "en" query and
// the "app_id" header of each request, and answers with Base64 of AES-CBC over a JSON
// envelope {"code": ..., "data": {"value": "<document>"}}, or with whatever a test sets.
// Key and IV are test values only.

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/http_peer.h"

namespace kestrin::testing {

class ServerConfigPeer {
 public:
  struct Settings {
    std::string appId = "kestrin-test-app";
    std::string key = "TEST-ONLY-access-value";
    std::string appVer = "1.0.0";
    std::string aesKey = "TEST-ONLY-config-key-0123456789a";  // 32 bytes
    std::string iv = "TEST-ONLY-cfg-iv";                      // 16 bytes
  };
  // One request as the service understood it.
  struct Received {
    std::string target;  // as sent
    std::string appIdHeader;
    std::string payload;  // the deciphered "en" text; empty when it did not decipher
  };

  // Registers `path` on `peer` (before peer.Start()).
  ServerConfigPeer(HttpPeer& peer, std::string path, Settings settings);
  explicit ServerConfigPeer(HttpPeer& peer, std::string path = "/config") : ServerConfigPeer(peer, path, Settings()) {}

  // The settings object of the packaged configuration for this service.
  std::string SettingsJson(const std::string& url, const std::string& timeout = "5") const;
  const Settings& settings() const { return settings_; }

  // Every later answer: code 0 with this document as the value text.
  void ReplyDocument(const nlohmann::json& document);
  // Every later answer: this envelope, sealed.
  void ReplyEnvelope(const nlohmann::json& envelope);
  // Every later answer: this body as it is (a broken seal, say), with `status`.
  void ReplyRaw(std::string body, int status = 200);
  // Seals `plain` as the service does: Base64 of AES-CBC under the test key and IV.
  std::string Seal(const std::string& plain) const;

  std::vector<Received> Requests() const;

 private:
  Settings settings_;
  std::string path_;
  mutable std::mutex mutex_;
  std::string body_;
  int status_ = 200;
  std::vector<Received> requests_;
};

}  // namespace kestrin::testing
