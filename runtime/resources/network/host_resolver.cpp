#include "runtime/resources/network/host_resolver.h"

#include <mutex>

namespace kestrin::runtime {
namespace {

class NoHostResolver final : public HostResolver {
 public:
  void SetLogEvent(LogEventHandler) override {}
  void ResoluteAll(const std::vector<std::string>&) override {}
  engine::Task<> QueryAsync(const std::string&, int) override {
    engine::Promise<> done;
    done.SetResult();
    return done.GetTask();
  }
  bool GetHostAddress(const std::string&, std::string& host, std::string& ip) override {
    host.clear();
    ip.clear();
    return false;
  }
  std::optional<std::vector<std::string>> GetIPAddresses(const std::string&) override { return std::nullopt; }
};

std::mutex g_mutex;
std::shared_ptr<HostResolver> g_resolver;

}  // namespace

std::shared_ptr<HostResolver> HostResolver::Instance() {
  std::lock_guard lock(g_mutex);
  if (!g_resolver) g_resolver = std::make_shared<NoHostResolver>();
  return g_resolver;
}

void HostResolver::SetInstance(std::shared_ptr<HostResolver> resolver) {
  std::lock_guard lock(g_mutex);
  g_resolver = std::move(resolver);
}

}  // namespace kestrin::runtime
