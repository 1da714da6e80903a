#pragma once
// How the resolver's own queries travel: libcurl's easy interface, one blocking GET on
// the calling worker thread. Neither the engine's HTTP client (it calls back only on the
// main thread, which may be waiting for this very answer) nor the platform stack is used,
// and no HostResolver is asked: an endpoint is reached by its own address or through
// the system's name lookup.

#include <atomic>
#include <cstddef>
#include <string>

namespace kestrin::runtime {

struct DohExchange {
  // Empty when an answer arrived (whatever its status); otherwise why none did.
  std::string error;
  long status = 0;
  std::string reason;  // the status line's reason text; empty over HTTP/2
  std::string body;
};

struct DohTransferOptions {
  // The whole exchange; 0 or less: no bound but the caller's cancel flag.
  int timeoutMilliseconds = 0;
  // A PEM file of trusted roots; empty: the system's.
  std::string caBundle;
  // A longer answer body fails the exchange.
  size_t maxBodyBytes = 1 << 20;
};

// GET `url` with "Accept: application/dns-json", TLS 1.2 at least, the certificate chain
// and host name (or address) verified by the standard validation, no redirect followed.
// Ends early, as an error, once `cancel` is set (within about a second).
DohExchange FetchDohReply(const std::string& url, const DohTransferOptions& options, const std::atomic<bool>& cancel);

}  // namespace kestrin::runtime
