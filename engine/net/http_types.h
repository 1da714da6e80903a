#pragma once
// Requests and responses of the engine's HTTP client.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/body_budget.h"

namespace kestrin::engine::net {

// The bytes of response headers a request accepts, interim (1xx) answers and chunked
// trailers included: libcurl's own bound for a header block.
inline constexpr size_t kMaxHeaderBytes = 300 * 1024;

// Header fields in the order received; names compare without regard to case.
class HttpHeaders {
 public:
  void Add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
  // The first value of the field, or nullptr.
  const std::string* Find(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
  void Clear() { fields_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

struct HttpRequest {
  // "GET" and "POST" as such; any other text is sent as the request method.
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  double timeoutSeconds = 60;
  double connectTimeoutSeconds = 20;
  bool keepAlive = true;
  // "HOST:PORT:ADDRESS[,ADDRESS...]" entries (IPv6 in brackets): HOST is looked up as
  // these addresses, tried in order, while everything else stays on HOST. They join the
  // client's name cache and hold for later requests to HOST:PORT too.
  std::vector<std::string> resolve;
  // With a data handler, the body is handed over in pieces of at most this many bytes.
  size_t fragmentSize = 256 * 1024;
  // Without a data handler the body is kept whole in memory: a longer one ends the
  // exchange as an Error, so a hostile server cannot exhaust the memory.
  size_t maxBodyBytes = 256 * 1024 * 1024;
  // Header bytes past this end the exchange as an Error.
  size_t maxHeaderBytes = kMaxHeaderBytes;
  // When set, a body kept whole in memory also counts against this budget, shared with
  // other requests, and fails the exchange as an Error where it would pass it.
  std::shared_ptr<BodyBudget> bodyBudget;
  // Requests that name the same lane run one after another, in the order they were
  // started, each as soon as the one before it has ended; empty: at once.
  std::string lane;
};

// Where HttpClient::StartToFile writes a successful body.
struct HttpBodyFile {
  std::filesystem::path path;
  // A 206 answer is written from here on (the bytes asked for with "Range: bytes=N-");
  // the file is cut to this length first.
  uint64_t resumeFrom = 0;
};

enum class HttpOutcome {
  Finished,            // a response arrived, whatever its status
  Error,               // the exchange failed (refused, reset, TLS, bad response)
  ConnectionTimedOut,  // no connection within the connect time-out
  TimedOut,            // connected, but the whole exchange took too long
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::Error;
  long status = 0;
  std::string statusMessage;
  HttpHeaders headers;
  std::string body;             // empty when a data handler or a body file took the body
  uint64_t bodyFileLength = 0;  // StartToFile: the body file's length at the end
  std::string error;            // why the exchange failed
  // The body's share of the request's budget, held as long as this response or a copy
  // of it; none without a budget.
  std::shared_ptr<BodyBudget::Lease> bodyLease;
};

// What the standard TLS validation found wrong with a server's certificate; flags.
enum class SslPolicyErrors : int {
  None = 0,
  RemoteCertificateNotAvailable = 1,
  RemoteCertificateNameMismatch = 2,
  RemoteCertificateChainErrors = 4,
};

// A certificate as the server presented it (DER), and the chain built for it.
struct X509Certificate {
  std::string der;
};
using X509Chain = std::vector<X509Certificate>;

// Case-insensitive ASCII comparison, as HTTP compares field names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace kestrin::engine::net
