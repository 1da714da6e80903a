#include "runtime/resources/network/system_http_request.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/network/network_helper.h"
#include "runtime/resources/network/url_text.h"

namespace kestrin::runtime {

struct SystemHttpRequest::Exchange {
  bool answered = false;
  std::string error;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

namespace {

struct Plan {
  std::string url, method, connectAddress, caBundle, body;
  int timeout = 30;
  std::vector<std::pair<std::string, std::string>> headers;
  size_t maxBodyBytes = 0;
};

std::string Unbracketed(const std::string& address) {
  return address.size() > 2 && address.front() == '[' && address.back() == ']' ? address.substr(1, address.size() - 2)
                                                                               : address;
}

// Runs on a worker: one blocking exchange. Error texts never name the URL, whose query
// may carry secrets.
void Perform(const Plan& plan, SystemHttpRequest::Exchange& exchange);

}  // namespace

SystemHttpRequest::SystemHttpRequest(std::string url, std::string method, int timeout,
                                     std::shared_ptr<HostResolver> resolver)
    : url_(std::move(url)), method_(std::move(method)), timeout_(timeout > 0 ? timeout : 30) {
  if (!resolver) resolver = HostResolver::Instance();
  std::string host, ip;
  if (resolver->GetHostAddress(url_, host, ip) && !ip.empty()) connectAddress_ = Unbracketed(ip);
}

void SystemHttpRequest::AddRequestHeader(const std::string& key, const std::string& value) {
  headers_.emplace_back(key, value);
}

std::optional<std::string> SystemHttpRequest::GetResponseHeader(const std::string& key) {
  if (!responseHeaders_) return std::nullopt;
  for (const auto& [name, value] : *responseHeaders_)
    if (engine::net::EqualsIgnoreCase(name, key)) return value;
  return std::nullopt;
}

void SystemHttpRequest::SetRequestRawData(std::string bytes) { body_ = std::move(bytes); }

std::optional<std::string> SystemHttpRequest::GetResponseData() { return responseData_; }

void SystemHttpRequest::Send(HttpCallback callback, bool) { Send(std::move(callback)); }

void SystemHttpRequest::Send(HttpCallback callback) {
  if (sent_) return;
  sent_ = true;
  engine::Engine& engine = engine::Engine::Current();
  Plan plan{url_,
            method_,
            connectAddress_,
            engine.http().caBundle(),
            std::move(body_),
            timeout_,
            headers_,
            NetworkHelper::MaxBodySize()};
  body_.clear();
  // The pool is stopped before the engine's queue goes, so the engine outlives the work.
  engine.threadPool().Submit(
      [plan = std::move(plan), self = shared_from_this(), callback = std::move(callback), &engine]() mutable {
        auto exchange = std::make_shared<Exchange>();
        Perform(plan, *exchange);
        engine.Post(
            [self = std::move(self), exchange, callback = std::move(callback)] { self->Finish(*exchange, callback); });
      });
}

void SystemHttpRequest::Finish(const Exchange& exchange, const HttpCallback& callback) {
  auto data = std::make_shared<HttpData>();
  try {
    if (!exchange.answered) throw std::runtime_error(exchange.error);
    responseData_ = exchange.body;
    data->IsSuccess = !exchange.body.empty();
    data->IsError = !data->IsSuccess;
    responseHeaders_ = &exchange.headers;
    NetworkHelper::GetResponseData(*this, *data);
  } catch (const std::exception& e) {
    data->IsError = true;
    Log::Warning(std::string("[SystemHttpRequest] Error: ") + e.what());
  }
  responseHeaders_ = nullptr;
  if (callback) callback(data);
}

namespace {

void Perform(const Plan& plan, SystemHttpRequest::Exchange& exchange) {
  try {
    std::optional<HttpUrl> url = SplitHttpUrl(plan.url);
    if (!url) throw std::runtime_error("The request address is not an http or https URL.");
    bool ipv6Host = url->host.find(':') != std::string::npos;
    httplib::Client client(url->scheme + "://" + (ipv6Host ? "[" + url->host + "]" : url->host) + ":" +
                           std::to_string(url->port));
    if (!client.is_valid()) throw std::runtime_error("The platform HTTP stack cannot serve this address.");
    if (url->scheme == "https") {
      client.enable_server_certificate_verification(true);
      if (!plan.caBundle.empty()) client.set_ca_cert_path(plan.caBundle);
      SSL_CTX_set_min_proto_version(client.ssl_context(), TLS1_2_VERSION);
    }
    if (!plan.connectAddress.empty()) client.set_hostname_addr_map({{url->host, plan.connectAddress}});
    client.set_connection_timeout(plan.timeout);
    client.set_read_timeout(plan.timeout);
    client.set_write_timeout(plan.timeout);
    client.set_keep_alive(false);
    client.set_follow_location(false);
    client.set_compress(false);
    client.set_decompress(false);
    client.set_url_encode(false);

    httplib::Request request;
    request.method = plan.method;
    request.path = url->target;
    for (const auto& [name, value] : plan.headers) request.headers.emplace(name, value);
    request.body = plan.body;
    // The stack keeps whatever it is sent: hold the body to the same bound as the client
    // library, so that an endless answer cannot exhaust the memory.
    const size_t maxBodyBytes = plan.maxBodyBytes;
    std::string body;
    bool tooLarge = false;
    request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
      if (length > maxBodyBytes - body.size()) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    };
    httplib::Result result = client.send(request);
    if (tooLarge)
      throw std::runtime_error("The response body is larger than " + std::to_string(maxBodyBytes) + " bytes.");
    if (!result) throw std::runtime_error("The request failed: " + httplib::to_string(result.error()) + ".");
    const httplib::Response& response = *result;
    if (response.status < 200 || response.status > 299)
      throw std::runtime_error("The remote server returned an error: (" + std::to_string(response.status) + ") " +
                               response.reason + ".");
    for (const auto& [name, value] : response.headers) exchange.headers.emplace_back(name, value);
    exchange.body = std::move(body);
    exchange.answered = true;
  } catch (const std::exception& e) {
    exchange.error = e.what();
  }
}

}  // namespace

}  // namespace kestrin::runtime
