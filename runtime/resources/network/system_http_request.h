#pragma once
// A request over the platform's own HTTP stack, a second implementation independent of
// the client library: cpp-httplib's blocking client, run on the engine's thread pool,
// continuing on the main thread. The method text is sent as it is. Certificates are
// verified against the CA-bundle setting (the system's roots without one), TLS 1.2 at
// least. When the resolver holds an address for the host, the connection goes there
// while the URL, the Host header, the TLS server name and the certificate check stay on
// the host name.
//
// A body that is empty or longer than the client library keeps in memory, a status
// outside 200-299 or a failed exchange is a failure.
// Response headers can be read only while the answer is decoded; once the callback
// runs, the platform request is gone and only GetResponseData still answers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/resources/network/host_resolver.h"
#include "runtime/resources/network/http_request.h"
#include "runtime/resources/network/network_helper.h"

namespace kestrin::runtime {

class SystemHttpRequest final : public IHttpRequest, public std::enable_shared_from_this<SystemHttpRequest> {
 public:
  // `timeout` in whole seconds for connecting, reading and writing; 0 or less gives 30.
  SystemHttpRequest(std::string url, std::string method = "POST", int timeout = 30,
                    std::shared_ptr<HostResolver> resolver = HostResolver::Instance());

  void AddRequestHeader(const std::string& key, const std::string& value) override;
  // None before the answer and after the callback; never waits.
  std::optional<std::string> GetResponseHeader(const std::string& key) override;
  // Stores the body; it is written when the request is sent.
  void SetRequestRawData(std::string bytes) override;
  // The body read by Send; none before.
  std::optional<std::string> GetResponseData() override;
  // A second send does nothing.
  void Send(HttpCallback callback) override;
  // `dohMode` is not used: the address was looked up when the request was made.
  void Send(HttpCallback callback, bool dohMode) override;
  void Dispose() override {}

  // The same check as NetworkHelper's: only what the standard validation accepted.
  static bool MyRemoteCertificateValidationCallback(const void* sender, const engine::net::X509Certificate* certificate,
                                                    const engine::net::X509Chain* chain,
                                                    engine::net::SslPolicyErrors sslPolicyErrors) {
    return NetworkHelper::MyRemoteCertificateValidationCallback(sender, certificate, chain, sslPolicyErrors);
  }

  // What the platform request will be: the method as given and the time-out in seconds.
  const std::string& Method() const { return method_; }
  int TimeoutSeconds() const { return timeout_; }
  // The address the connection goes to instead of the host's own; empty for none.
  const std::string& ConnectAddress() const { return connectAddress_; }

  // The outcome of one exchange, made on a worker.
  struct Exchange;

 private:
  void Finish(const Exchange& exchange, const HttpCallback& callback);

  std::string url_;
  std::string method_;
  int timeout_;
  std::string connectAddress_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::string body_;
  bool sent_ = false;
  // The answer's headers, while it is decoded.
  const std::vector<std::pair<std::string, std::string>>* responseHeaders_ = nullptr;
  std::optional<std::string> responseData_;
};

}  // namespace kestrin::runtime
