#include "runtime/resources/network/system_http_request.h"

#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "engine/net/system_http_client.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/network/answer_decoding.h"
#include "runtime/resources/network/network_helper.h"
#include "runtime/resources/network/server_text.h"
#include "runtime/resources/network/url_text.h"

namespace kestrin::runtime {
namespace {

std::string Unbracketed(const std::string& address) {
  return address.size() > 2 && address.front() == '[' && address.back() == ']' ? address.substr(1, address.size() - 2)
                                                                               : address;
}

// Why an exchange that ended is no success; empty for a success. Never names the URL,
// whose query may carry secrets.
std::string FailureOf(const engine::net::HttpResponse& response, int timeout) {
  switch (response.outcome) {
    case engine::net::HttpOutcome::Finished:
      break;
    case engine::net::HttpOutcome::TimedOut:
    case engine::net::HttpOutcome::ConnectionTimedOut:
      return "The request timed out after " + std::to_string(timeout) + " s.";
    case engine::net::HttpOutcome::Error:
      return "The request failed: " + response.error + ".";
  }
  if (response.status < 200 || response.status > 299)
    return "The remote server returned an error: (" + std::to_string(response.status) + ") " +
           ServerTextForLog(response.statusMessage) + ".";
  if (response.body.empty()) return "The response has no body.";
  return {};
}

}  // namespace

SystemHttpRequest::SystemHttpRequest(std::string url, std::string method, int timeout,
                                     std::shared_ptr<HostResolver> resolver)
    : method_(method), timeout_(timeout > 0 ? timeout : 30) {
  if (!resolver) resolver = HostResolver::Instance();
  std::string host, ip;
  if (resolver->GetHostAddress(url, host, ip) && !ip.empty()) connectAddress_ = Unbracketed(ip);
  request_.url = std::move(url);
  request_.method = std::move(method);
  request_.timeoutSeconds = timeout_;
  request_.keepAlive = false;
  request_.maxBodyBytes = NetworkHelper::MaxBodySize();
  request_.bodyBudget = NetworkHelper::HeldBodyBudget();
  if (std::optional<HttpUrl> parts = SplitHttpUrl(request_.url); parts && !connectAddress_.empty())
    request_.resolve = {parts->host + ":" + std::to_string(parts->port) + ":" + connectAddress_};
}

SystemHttpRequest::~SystemHttpRequest() { ReleaseOnPool(std::move(answer_)); }

void SystemHttpRequest::AddRequestHeader(const std::string& key, const std::string& value) {
  if (!sent_) request_.headers.Add(key, value);
}

std::optional<std::string> SystemHttpRequest::GetResponseHeader(const std::string& key) {
  if (!answer_ || delivered_) return std::nullopt;
  const std::string* value = answer_->headers.Find(key);
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

void SystemHttpRequest::SetRequestRawData(std::string bytes) {
  if (!sent_) request_.body = std::move(bytes);
}

std::optional<std::string> SystemHttpRequest::GetResponseData() {
  return answer_ ? std::optional<std::string>(answer_->body) : std::nullopt;
}

void SystemHttpRequest::SetMaxResponseSize(size_t bytes) {
  if (!sent_) request_.maxBodyBytes = bytes;
}

void SystemHttpRequest::Send(HttpCallback callback, bool) { Send(std::move(callback)); }

void SystemHttpRequest::Send(HttpCallback callback) {
  if (sent_) return;
  sent_ = true;
  engine::Engine& engine = engine::Engine::Current();
  std::string caBundle = engine.http().caBundle();
  // The handler keeps the request alive until the exchange ends, within its time-out.
  engine.systemHttp().Start(std::move(request_), std::move(caBundle),
                            [self = shared_from_this(), callback = std::move(callback)](
                                engine::net::HttpResponse response) { self->OnAnswer(std::move(response), callback); });
  request_ = {};
}

void SystemHttpRequest::OnAnswer(engine::net::HttpResponse response, const HttpCallback& callback) {
  auto data = std::make_shared<HttpData>();
  std::string failure = FailureOf(response, timeout_);
  std::shared_ptr<engine::net::BodyBudget::Lease> lease;
  if (response.outcome == engine::net::HttpOutcome::Finished && response.status >= 200 && response.status <= 299) {
    // The body stays readable; its share of the budget ends with the delivery.
    lease = std::move(response.bodyLease);
    answer_ = std::make_shared<const engine::net::HttpResponse>(std::move(response));
  }
  if (!failure.empty()) {
    Log::Warning("[SystemHttpRequest] Error: " + failure);
    // An error page is no part of the answer; its body goes off the main thread.
    if (!answer_) ReleaseOnPool(std::make_shared<const engine::net::HttpResponse>(std::move(response)));
    Deliver(data, callback);
    return;
  }
  data->IsSuccess = true;
  DecodeOnPool(answer_, data, [self = shared_from_this(), callback, lease](std::shared_ptr<HttpData> d) {
    self->Deliver(d, callback);
  });
}

void SystemHttpRequest::Deliver(const std::shared_ptr<HttpData>& data, const HttpCallback& callback) {
  data->IsError = !data->IsSuccess;
  delivered_ = true;
  if (callback) callback(data);
}

}  // namespace kestrin::runtime
