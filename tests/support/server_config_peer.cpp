#include "tests/support/server_config_peer.h"

#include "tests/support/direct_codec.h"

namespace kestrin::testing {

ServerConfigPeer::ServerConfigPeer(HttpPeer& peer, std::string path, Settings settings)
    : settings_(std::move(settings)), path_(std::move(path)) {
  peer.server().Get(path_, [this](const httplib::Request& req, httplib::Response& res) {
    Received received{req.target, req.get_header_value("app_id"), ""};
    try {
      received.payload =
          AesDecryptDirect(Base64DecodeDirect(req.get_param_value("en")), settings_.aesKey, settings_.iv);
    } catch (const std::exception&) {
    }
    std::lock_guard lock(mutex_);
    requests_.push_back(received);
    res.status = status_;
    if (!body_.empty()) res.set_content(body_, "text/plain");
  });
}

std::string ServerConfigPeer::SettingsJson(const std::string& url, const std::string& timeout) const {
  return nlohmann::json{{"url", url},
                        {"app_id", settings_.appId},
                        {"key", settings_.key},
                        {"app_ver", settings_.appVer},
                        {"aesKey", settings_.aesKey},
                        {"iv", settings_.iv},
                        {"timeout", timeout}}
      .dump();
}

void ServerConfigPeer::ReplyDocument(const nlohmann::json& document) {
  ReplyEnvelope({{"code", 0}, {"data", {{"value", document.dump()}}}});
}

void ServerConfigPeer::ReplyEnvelope(const nlohmann::json& envelope) { ReplyRaw(Seal(envelope.dump())); }

void ServerConfigPeer::ReplyRaw(std::string body, int status) {
  std::lock_guard lock(mutex_);
  body_ = std::move(body);
  status_ = status;
}

std::string ServerConfigPeer::Seal(const std::string& plain) const {
  return Base64EncodeDirect(AesEncryptDirect(plain, settings_.aesKey, settings_.iv));
}

std::vector<ServerConfigPeer::Received> ServerConfigPeer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace kestrin::testing
