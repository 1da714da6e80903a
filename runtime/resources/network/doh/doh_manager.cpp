#include "runtime/resources/network/doh/doh_manager.h"

#include "engine/core/main_thread.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/network/doh/doh_log.h"
#include "runtime/resources/network/network_helper.h"

namespace kestrin::runtime {
namespace {

constexpr int kResoluteAllTimeoutMilliseconds = 15000;

std::string JoinAnswers(const std::vector<DNSAnswer>& answers) {
  std::string text;
  for (const DNSAnswer& answer : answers) text += (text.empty() ? "" : "|") + answer.ToString();
  return text;
}

}  // namespace

DoHManager::DoHManager(DoHSettings settings) : settings_(std::move(settings)) {}

DoHManager::~DoHManager() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  flightEnded_.notify_all();
  resoluteAll_.Stop();
  queries_.Stop();
  // Flights whose query never started (the pool dropped it) still have waiters.
  std::vector<std::shared_ptr<Flight>> left;
  {
    std::lock_guard lock(mutex_);
    for (auto& [_, client] : doHClients_)
      if (client->waitingTask) left.push_back(std::move(client->waitingTask));
  }
  for (const auto& flight : left) flight->released.SetResult();
}

void DoHManager::SetLogEvent(LogEventHandler handler) {
  std::lock_guard lock(mutex_);
  logEvent_ = std::move(handler);
}

void DoHManager::ResoluteAll(const std::vector<std::string>& hosts) {
  {
    std::lock_guard lock(mutex_);
    for (const std::string& host : hosts) AddHostLocked(host);
    if (doHClients_.empty()) return;
  }
  resoluteAll_.Submit([this] { ResoluteAllInThread(); });
}

engine::Task<> DoHManager::QueryAsync(const std::string& url, int timeoutMilliseconds) {
  std::shared_ptr<Flight> flight = Join(NetworkHelper::GetHostName(url), timeoutMilliseconds);
  if (flight) return flight->released.GetTask();
  // Held answers complete on the main thread too, never inside this call.
  engine::Promise<> cached;
  engine::PostToMainThread([cached]() mutable { cached.SetResult(); });
  return cached.GetTask();
}

bool DoHManager::GetHostAddress(const std::string& url, std::string& host, std::string& ip) {
  std::string name = NetworkHelper::GetHostName(url);
  std::lock_guard lock(mutex_);
  ip.clear();
  host.clear();
  auto it = doHClients_.find(name);
  if (it == doHClients_.end() || it->second->dnsAnswers.empty()) return false;
  const DNSAnswer& first = it->second->dnsAnswers.front();
  ip = first.RecordType == ResourceRecordType::AAAA ? "[" + first.Data + "]" : first.Data;
  host = name;
  return true;
}

std::optional<std::vector<std::string>> DoHManager::GetIPAddresses(const std::string& host) {
  std::lock_guard lock(mutex_);
  auto it = doHClients_.find(host);
  if (it == doHClients_.end()) return std::nullopt;
  return it->second->ipAddresses;
}

DoHClient& DoHManager::AddHostLocked(const std::string& host) {
  std::unique_ptr<DoHClient>& client = doHClients_[host];
  if (!client) {
    client = std::make_unique<DoHClient>(host);
    hostOrder_.push_back(host);
  }
  return *client;
}

std::shared_ptr<DoHManager::Flight> DoHManager::Join(const std::string& host, int timeoutMilliseconds) {
  DoHClient* client = nullptr;
  std::shared_ptr<Flight> flight;
  {
    std::lock_guard lock(mutex_);
    client = &AddHostLocked(host);
    if (!client->dnsAnswers.empty()) return nullptr;
    if (client->waitingTask) return client->waitingTask;
    flight = client->waitingTask = std::make_shared<Flight>();
  }
  Track(DohLog("DoH_Start").AddProperty("host", host));
  queries_.Submit([this, client, flight, timeoutMilliseconds] { Resolve(*client, flight, timeoutMilliseconds); });
  return flight;
}

void DoHManager::Resolve(DoHClient& client, const std::shared_ptr<Flight>& flight, int timeoutMilliseconds) {
  const std::string& host = client.hostName();
  DohTransferOptions options{timeoutMilliseconds, settings_.caBundle};
  for (const std::string& endPoint : settings_.endPoints) {
    if (stopping_) break;
    std::string error;
    std::optional<std::vector<DNSAnswer>> reply = client.SingleQuery(endPoint, options, stopping_, error);
    if (!reply) {
      if (stopping_) break;
      Log::Warning("[DoHClient] dns:" + endPoint + ",host:" + host + " " + error);
      Track(DohLog("DoH_Error")
                .AddProperty("dns", endPoint)
                .AddProperty("host", host)
                .AddProperty("message", error)
                .AddProperty("info", "dns:" + endPoint + ",host:" + host));
      continue;
    }
    std::vector<DNSAnswer> answers;
    for (DNSAnswer& answer : *reply)
      if (IsIpType(answer.RecordType)) answers.push_back(std::move(answer));
    // A reply of other records only (a CNAME chain without its end, say) is no failure.
    if (answers.empty()) continue;
    std::string text = JoinAnswers(answers);
    Publish(client, flight, std::move(answers));
    Track(DohLog("DoH_Finish")
              .AddProperty("host", host)
              .AddProperty("dns", endPoint)
              .AddProperty("result", true)
              .AddProperty("answers", text));
    End(flight);
    return;
  }
  Publish(client, flight, {});
  if (!stopping_)
    Track(DohLog("DoH_Finish").AddProperty("host", host).AddProperty("result", false).AddProperty("answers", ""));
  End(flight);
}

void DoHManager::Publish(DoHClient& client, const std::shared_ptr<Flight>& flight, std::vector<DNSAnswer> answers) {
  // The answers go out before the waiters are released, so that a released request
  // finds the addresses.
  {
    std::lock_guard lock(mutex_);
    client.ipAddresses.clear();
    for (const DNSAnswer& answer : answers) client.ipAddresses.push_back(answer.Data);
    client.dnsAnswers = std::move(answers);
    if (client.waitingTask == flight) client.waitingTask.reset();
  }
  flight->released.SetResult();
}

void DoHManager::End(const std::shared_ptr<Flight>& flight) {
  {
    std::lock_guard lock(mutex_);
    flight->finished = true;
  }
  flightEnded_.notify_all();
}

void DoHManager::ResoluteAllInThread() {
  std::vector<std::string> hosts;
  {
    std::lock_guard lock(mutex_);
    hosts = hostOrder_;
  }
  for (const std::string& host : hosts) {
    if (stopping_) return;
    std::shared_ptr<Flight> flight = Join(host, kResoluteAllTimeoutMilliseconds);
    if (!flight) continue;
    std::unique_lock lock(mutex_);
    flightEnded_.wait(lock, [&] { return flight->finished || stopping_; });
  }
}

void DoHManager::Track(const DohLog& log) {
  LogEventHandler hook;
  {
    std::lock_guard lock(mutex_);
    hook = logEvent_;
  }
  log.Track(hook);
}

}  // namespace kestrin::runtime
