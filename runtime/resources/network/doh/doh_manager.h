#pragma once
// The application's DNS-over-HTTPS resolver (the JSON form, GET with
// "application/dns-json"), installed with HostResolver::SetInstance. Each host name is
// resolved at most once at a time, whoever asks, by trying the endpoints in order; the
// first that yields A or AAAA records answers the host for the rest of the run. Queries
// run on the resolver's own workers over libcurl's easy interface (see doh_transport.h),
// never through a HostResolver and never waiting for the main thread.
//
// Every operation is safe on any thread. One lock covers the table of hosts, each
// host's resolution in flight and its answers; answers are published whole and callers
// get copies. The analytics hook is called on the workers, outside the lock, with
// "DoH_Start", one "DoH_Error" per failed endpoint and "DoH_Finish".

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/thread_pool.h"
#include "runtime/resources/network/doh/doh_client.h"
#include "runtime/resources/network/doh/doh_settings.h"
#include "runtime/resources/network/host_resolver.h"

namespace kestrin::runtime {

class DohLog;

class DoHManager final : public HostResolver {
 public:
  explicit DoHManager(DoHSettings settings);
  // Cancels the queries in flight and waits for the workers; whoever still waits is
  // released with nothing resolved, and no event is sent from then on.
  ~DoHManager() override;
  DoHManager(const DoHManager&) = delete;
  DoHManager& operator=(const DoHManager&) = delete;

  void SetLogEvent(LogEventHandler handler) override;
  // Enters every name (as given) in the table, then resolves every host of the table one
  // after the other on a worker, each endpoint attempt bounded by 15 s. Returns at once.
  void ResoluteAll(const std::vector<std::string>& hosts) override;
  // Resolves the host of `url` (NetworkHelper::GetHostName; a URL that names none
  // resolves the empty name, which fails). The task completes on the main thread, in a
  // later frame, once the host's answers are published or every endpoint failed; a
  // resolution in flight is joined, a resolved host completes without a query. Each
  // endpoint attempt takes at most `timeoutMilliseconds` (none for 0 or less). A caller
  // that stops waiting leaves the resolution going; its answers are kept.
  engine::Task<> QueryAsync(const std::string& url, int timeoutMilliseconds) override;
  // The first held answer of the host of `url`: its address (an AAAA one in square
  // brackets) and the host name. False, both empty, when none is held. Never waits.
  bool GetHostAddress(const std::string& url, std::string& host, std::string& ip) override;
  // Copies of the addresses held for `host` (the text of GetHostName, case kept); none
  // when the host was never asked for, empty while it is unresolved.
  std::optional<std::vector<std::string>> GetIPAddresses(const std::string& host) override;

  const std::vector<std::string>& DnsEndPoints() const { return settings_.endPoints; }

 private:
  using Flight = DoHClient::Flight;

  DoHClient& AddHostLocked(const std::string& host);
  // The resolution of `host` to wait for, started (with "DoH_Start") when none is in
  // flight; null when the host is resolved already.
  std::shared_ptr<Flight> Join(const std::string& host, int timeoutMilliseconds);
  // Runs on a query worker: tries the endpoints, then publishes and releases.
  void Resolve(DoHClient& client, const std::shared_ptr<Flight>& flight, int timeoutMilliseconds);
  // Publishes the answers (none after a failure) and releases the main-thread waiters.
  void Publish(DoHClient& client, const std::shared_ptr<Flight>& flight, std::vector<DNSAnswer> answers);
  // Releases the worker waiters, once the resolution's last event is sent.
  void End(const std::shared_ptr<Flight>& flight);
  void ResoluteAllInThread();
  void Track(const DohLog& log);

  const DoHSettings settings_;
  std::mutex mutex_;
  std::condition_variable flightEnded_;
  std::map<std::string, std::unique_ptr<DoHClient>> doHClients_;
  std::vector<std::string> hostOrder_;  // the table's names as they came
  LogEventHandler logEvent_;
  std::atomic<bool> stopping_{false};
  // Queries run on `queries_`; ResoluteAll's walk on a thread of its own, so that its
  // waiting never holds a thread a query needs.
  engine::ThreadPool queries_{4};
  engine::ThreadPool resoluteAll_{1};
};

}  // namespace kestrin::runtime
