#include "runtime/resources/network/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

namespace kestrin::runtime {
namespace {

bool AnyInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    if (!entry->ifa_addr || (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    int family = entry->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return found;
}

std::mutex g_mutex;
std::function<bool()> g_probe;

}  // namespace

bool AnyNetworkReachable() {
  std::function<bool()> probe;
  {
    std::lock_guard lock(g_mutex);
    probe = g_probe;
  }
  return probe ? probe() : AnyInterfaceUp();
}

void SetReachabilityProbe(std::function<bool()> probe) {
  std::lock_guard lock(g_mutex);
  g_probe = std::move(probe);
}

}  // namespace kestrin::runtime
