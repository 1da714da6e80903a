#include "runtime/resources/network/client_http_request.h"

#include "engine/core/engine.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/resources/network/answer_decoding.h"
#include "runtime/resources/network/network_helper.h"
#include "runtime/resources/network/reachability.h"
#include "runtime/resources/network/server_text.h"
#include "runtime/resources/network/url_text.h"

namespace kestrin::runtime {
namespace {

double RealTime() { return engine::Engine::Current().time().realtimeSinceStartup(); }
// The device's own clock: unlike engine time it runs at the wall's pace whatever the
// frame pacing (a run as fast as possible steps far more engine time).
int64_t UptimeMs() { return engine::Engine::Current().time().clock().UptimeMs(); }

// The name-cache entry that makes `url`'s host and port stand for `addresses`, tried in
// order; none for a URL the library could not reach anyway.
std::optional<std::string> ResolveEntry(const std::string& url, const std::vector<std::string>& addresses) {
  std::optional<HttpUrl> parts = SplitHttpUrl(url);
  if (!parts) return std::nullopt;
  std::string entry = parts->host + ":" + std::to_string(parts->port) + ":";
  for (size_t i = 0; i < addresses.size(); ++i) {
    const std::string& address = addresses[i];
    bool ipv6 = address.find(':') != std::string::npos && !address.starts_with('[');
    entry += (i ? "," : "") + (ipv6 ? "[" + address + "]" : address);
  }
  return entry;
}

}  // namespace

ClientHttpRequest::ClientHttpRequest(std::string url, std::string method, double requestTimeout, double connectTimeout,
                                     std::shared_ptr<HostResolver> resolver)
    : url_(std::move(url)), resolver_(resolver ? std::move(resolver) : HostResolver::Instance()) {
  request_.emplace();
  request_->url = url_;
  request_->method = method == "POST" ? "POST" : "GET";
  request_->timeoutSeconds = requestTimeout > 0 ? requestTimeout : 60;
  request_->connectTimeoutSeconds = connectTimeout > 0 ? connectTimeout : 20;
  request_->keepAlive = true;
  request_->maxBodyBytes = NetworkHelper::MaxBodySize();
  request_->bodyBudget = NetworkHelper::HeldBodyBudget();
}

void ClientHttpRequest::AddRequestHeader(const std::string& key, const std::string& value) {
  if (request_) request_->headers.Add(key, value);
}

std::optional<std::string> ClientHttpRequest::GetResponseHeader(const std::string& key) {
  if (!request_ || !response_) return std::string();
  const std::string* value = response_->headers.Find(key);
  return value ? *value : std::string();
}

void ClientHttpRequest::SetRequestRawData(std::string bytes) {
  if (request_) request_->body = std::move(bytes);
}

void ClientHttpRequest::SetMaxResponseSize(size_t bytes) {
  if (request_) request_->maxBodyBytes = bytes;
}

std::optional<std::string> ClientHttpRequest::GetResponseData() {
  if (!request_ || !response_ || response_->outcome != engine::net::HttpOutcome::Finished) return std::nullopt;
  return response_->body;
}

void ClientHttpRequest::Send(HttpCallback callback) {
  if (!request_ || sent_) return;
  sent_ = true;
  sendUptimeMs_ = UptimeMs();
  if (std::optional<std::vector<std::string>> addresses = resolver_->GetIPAddresses(NetworkHelper::GetHostName(url_));
      addresses && !addresses->empty())
    if (std::optional<std::string> entry = ResolveEntry(url_, *addresses)) request_->resolve = {*entry};
  client_ = &engine::Engine::Current().http();
  // The client runs no callback after Abort, and Dispose aborts, so the request is alive
  // whenever the handler runs; the handler keeps it alive until then.
  id_ = client_->Start(*request_,
                       [self = shared_from_this(), callback = std::move(callback)](engine::net::HttpResponse response) {
                         self->OnFinished(std::move(response), callback);
                       });
}

void ClientHttpRequest::Send(HttpCallback callback, bool dohMode) {
  if (!dohMode) {
    Send(std::move(callback));
    return;
  }
  if (!request_ || sent_) return;
  // One deadline for the whole wait, whatever the resolver's own time-outs; the check runs
  // once per frame on the main thread until the lookup ends or the deadline passes.
  struct Wait {
    std::shared_ptr<ClientHttpRequest> self;
    HttpCallback callback;
    double deadline = 0;
    bool done = false;
    void Proceed() {
      if (done) return;
      done = true;
      self->Send(std::move(callback));
      self.reset();
    }
  };
  auto wait = std::make_shared<Wait>();
  wait->self = shared_from_this();
  wait->callback = std::move(callback);
  wait->deadline = RealTime() + kDoHWaitMilliseconds / 1000.0;
  engine::Task<> lookup = resolver_->QueryAsync(url_, kDoHWaitMilliseconds);
  lookup.OnCompleted([wait] { wait->Proceed(); });
  auto check = std::make_shared<std::function<void()>>();
  *check = [wait, weakCheck = std::weak_ptr<std::function<void()>>(check)] {
    if (wait->done) return;
    if (RealTime() >= wait->deadline) {
      wait->Proceed();
      return;
    }
    if (auto next = weakCheck.lock()) engine::Engine::Current().Post([next] { (*next)(); });
  };
  engine::Engine::Current().Post([check] { (*check)(); });
}

void ClientHttpRequest::Dispose() {
  if (!request_) return;
  if (sent_ && !finished_ && client_) client_->Abort(id_);
  finished_ = true;
  request_.reset();
  ReleaseOnPool(std::move(response_));
}

void ClientHttpRequest::OnFinished(engine::net::HttpResponse response, HttpCallback callback) {
  if (!request_) return;
  finished_ = true;
  response_ = std::make_shared<const engine::net::HttpResponse>(std::move(response));
  auto data = std::make_shared<HttpData>();
  bool success = response_->outcome == engine::net::HttpOutcome::Finished &&
                 ((response_->status >= 200 && response_->status <= 299) || response_->status == 304);
  data->IsSuccess = success;
  data->IsError = !success;
  if (!success) {
    LogRequestError();
    Deliver(data, callback);
    return;
  }
  DecodeOnPool(response_, data,
               [self = shared_from_this(), callback = std::move(callback)](std::shared_ptr<HttpData> d) {
                 self->Deliver(d, callback);
               });
}

void ClientHttpRequest::Deliver(const std::shared_ptr<HttpData>& data, const HttpCallback& callback) {
  if (!request_) return;  // disposed while the body was decoded
  struct DisposeAfter {
    ClientHttpRequest* self;
    ~DisposeAfter() { self->Dispose(); }
  } disposeAfter{this};
  if (callback) callback(data);
  Log::Info("resp callback : {0}", UrlWithoutQuery(url_));
}

void ClientHttpRequest::LogRequestError() const {
  std::string text;
  switch (response_->outcome) {
    case engine::net::HttpOutcome::Finished:
      text = "Request finished Successfully, but the server sent an error. Status Code: " +
             Txt::Format("{0}-{1}", static_cast<int>(response_->status), ServerTextForLog(response_->statusMessage)) +
             " Message: " + ServerTextForLog(response_->body);
      break;
    case engine::net::HttpOutcome::Error:
      text = "Request Finished with Error! " +
             (response_->error.empty() ? std::string("No Exception") : response_->error + "\n");
      break;
    case engine::net::HttpOutcome::ConnectionTimedOut:
      text = "Connection Timed Out!";
      break;
    case engine::net::HttpOutcome::TimedOut:
      text = "Processing the request Timed Out!";
      break;
  }
  float seconds = static_cast<float>(UptimeMs() - sendUptimeMs_) / 1000;
  Log::Error(text + "\n" + Txt::Format("url:{0}\ntime:{1}\n", UrlWithoutQuery(url_), seconds) +
             Txt::Format("net reachable:{0}\n", AnyNetworkReachable()) +
             Txt::Format("request data size:{0}", static_cast<int64_t>(request_ ? request_->body.size() : 0)));
}

}  // namespace kestrin::runtime
