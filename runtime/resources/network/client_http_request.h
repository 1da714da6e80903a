#pragma once
// A request over the engine's HTTP client library (libcurl). POST only for the method
// text "POST" exactly, GET for any other; keep-alive on; the body is decoded on the
// thread pool and the answer delivered on the main thread, after which the request
// disposes itself. The body counts against NetworkHelper's held-body budget until then. When the resolver holds
// addresses for the host, the connection goes to them, tried in order, while the URL,
// the Host header, the TLS server name and the certificate check stay on the host name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/http_client.h"
#include "runtime/resources/network/host_resolver.h"
#include "runtime/resources/network/http_request.h"

namespace kestrin::runtime {

class ClientHttpRequest final : public IHttpRequest, public std::enable_shared_from_this<ClientHttpRequest> {
 public:
  // How long a DoH-mode send waits for the host's resolution, in all, before it sends.
  static constexpr int kDoHWaitMilliseconds = 10000;

  // Time-outs in seconds; 0 or less gives 60 (request) and 20 (connect).
  ClientHttpRequest(std::string url, std::string method = "POST", double requestTimeout = 60,
                    double connectTimeout = 20, std::shared_ptr<HostResolver> resolver = HostResolver::Instance());

  void AddRequestHeader(const std::string& key, const std::string& value) override;
  // The first value of the header; empty text without a response or such a header.
  std::optional<std::string> GetResponseHeader(const std::string& key) override;
  void SetRequestRawData(std::string bytes) override;
  std::optional<std::string> GetResponseData() override;
  void SetMaxResponseSize(size_t bytes) override;
  // Remembers the real time and starts the request. A second send, or one after
  // Dispose, does nothing.
  void Send(HttpCallback callback) override;
  // With `dohMode`: first waits for the resolver's lookup of the host, at most
  // kDoHWaitMilliseconds in all, then sends.
  void Send(HttpCallback callback, bool dohMode) override;
  // Aborts an unfinished exchange (its callback never runs) and drops the request.
  void Dispose() override;

  // The library request as it will be sent: method and time-outs; null once disposed.
  const engine::net::HttpRequest* LibraryRequest() const { return request_ ? &*request_ : nullptr; }

 private:
  void OnFinished(engine::net::HttpResponse response, HttpCallback callback);
  void Deliver(const std::shared_ptr<HttpData>& data, const HttpCallback& callback);
  void LogRequestError() const;

  std::string url_;
  std::shared_ptr<HostResolver> resolver_;
  std::optional<engine::net::HttpRequest> request_;
  // Shared with the decoding on the pool.
  std::shared_ptr<const engine::net::HttpResponse> response_;
  engine::net::HttpClient* client_ = nullptr;
  engine::net::HttpClient::RequestId id_ = 0;
  bool sent_ = false;
  bool finished_ = false;
  int64_t sendUptimeMs_ = 0;  // when Send was called, on the device's clock
};

}  // namespace kestrin::runtime
