#pragma once
// A request over the platform's own HTTP stack, a second implementation independent of
// the client library (the engine's SystemHttpClient: Beast over Asio, on a thread of its
// own, one deadline for the whole exchange, bounded headers and body). The method text
// is sent as it is. Certificates are verified against the CA-bundle setting (the
// system's roots without one), TLS 1.2 at least. When the resolver holds an address for
// the host, the connection goes there while the URL, the Host header, the TLS server name
// and the certificate check stay on the host name.
//
// A body that is empty or longer than MaxBodySize, a status outside 200-299 or a failed
// exchange is a failure, logged as a warning with its reason. The body is decoded on the
// thread pool and the answer delivered on the main thread; until then it counts against
// NetworkHelper's held-body budget. Response headers are not kept once the callback
// runs; GetResponseData keeps answering the body read.

#include <memory>
#include <optional>
#include <string>

#include "engine/net/http_types.h"
#include "runtime/resources/network/host_resolver.h"
#include "runtime/resources/network/http_request.h"
#include "runtime/resources/network/network_helper.h"

namespace kestrin::runtime {

class SystemHttpRequest final : public IHttpRequest, public std::enable_shared_from_this<SystemHttpRequest> {
 public:
  // `timeout` in whole seconds for the whole exchange; 0 or less gives 30.
  SystemHttpRequest(std::string url, std::string method = "POST", int timeout = 30,
                    std::shared_ptr<HostResolver> resolver = HostResolver::Instance());
  ~SystemHttpRequest() override;

  // Does nothing once sent.
  void AddRequestHeader(const std::string& key, const std::string& value) override;
  // None before the answer and once the callback runs; never waits.
  std::optional<std::string> GetResponseHeader(const std::string& key) override;
  // Stores the body; it is written when the request is sent.
  void SetRequestRawData(std::string bytes) override;
  // The body read by Send; none before.
  std::optional<std::string> GetResponseData() override;
  void SetMaxResponseSize(size_t bytes) override;
  // A second send does nothing.
  void Send(HttpCallback callback) override;
  // `dohMode` is not used: the address was looked up when the request was made.
  void Send(HttpCallback callback, bool dohMode) override;
  // Does nothing: the exchange ends by itself, within its time-out.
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

 private:
  void OnAnswer(engine::net::HttpResponse response, const HttpCallback& callback);
  void Deliver(const std::shared_ptr<HttpData>& data, const HttpCallback& callback);

  std::string method_;
  int timeout_;
  std::string connectAddress_;
  engine::net::HttpRequest request_;
  bool sent_ = false;
  bool delivered_ = false;
  // The answer as it arrived, shared with the decoding; none until a body is read.
  std::shared_ptr<const engine::net::HttpResponse> answer_;
};

}  // namespace kestrin::runtime
