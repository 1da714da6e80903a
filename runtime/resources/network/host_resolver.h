#pragma once
// The application's DNS-over-HTTPS resolver as the HTTP layer sees it: the host names
// listed in the configuration are resolved ahead of time, and requests connect to the
// addresses it holds (keeping the host name for TLS). The resolver itself is a
// process-wide service; until one is installed, a resolver that knows no address stands
// in and requests use the system's name lookup.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "runtime/core/analytics/tga_value.h"

namespace kestrin::runtime {

class HostResolver {
 public:
  // An analytics event of the resolver: its name and properties.
  using LogEventHandler = std::function<void(const std::string& name, const TgaProperties& properties)>;

  virtual ~HostResolver() = default;

  // Installs the analytics hook (an empty function removes it). The resolver may call it
  // on any thread.
  virtual void SetLogEvent(LogEventHandler handler) = 0;
  // Starts resolving every name in the background and returns at once. Empty names are
  // passed on as they are.
  virtual void ResoluteAll(const std::vector<std::string>& hosts) = 0;
  // Completes once the host of `url` is resolved or its resolution failed, each lookup
  // taking at most `timeoutMilliseconds`. Never fails; completes off the calling frame.
  virtual engine::Task<> QueryAsync(const std::string& url, int timeoutMilliseconds) = 0;
  // From answers already held (never waits): the host of `url` and its first address,
  // an IPv6 address in square brackets. False, with both texts empty, when none is held.
  virtual bool GetHostAddress(const std::string& url, std::string& host, std::string& ip) = 0;
  // The addresses held for `host`; none when the resolver has never seen the host.
  virtual std::optional<std::vector<std::string>> GetIPAddresses(const std::string& host) = 0;

  // The installed resolver, or the stand-in that knows no address.
  static std::shared_ptr<HostResolver> Instance();
  // Installs `resolver`; null puts the stand-in back.
  static void SetInstance(std::shared_ptr<HostResolver> resolver);
};

}  // namespace kestrin::runtime
