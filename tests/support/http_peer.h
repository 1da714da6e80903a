#pragma once
// A real HTTP or HTTPS peer on 127.0.0.1 (an ephemeral port) for tests. Handlers decide
// per path what the peer does: answer, stall, reset mid-body, send damaged bodies or
// headers. HTTPS uses a certificate made at test time, signed by a test CA whose PEM
// file the client is pointed at.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

namespace kestrin::testing {

// A test CA and a server certificate for "localhost", "kestrin.test" and 127.0.0.1.
class TestCertificates {
 public:
  TestCertificates();
  ~TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  const std::filesystem::path& caFile() const { return caFile_; }
  X509* serverCertificate() const { return serverCert_; }
  EVP_PKEY* serverKey() const { return serverKey_; }

 private:
  TempFolder folder_;
  std::filesystem::path caFile_;
  EVP_PKEY* caKey_ = nullptr;
  X509* caCert_ = nullptr;
  EVP_PKEY* serverKey_ = nullptr;
  X509* serverCert_ = nullptr;
};

// A canned answer: the status, headers and body, optionally late or cut short.
struct PeerReply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Waits this long before answering.
  std::chrono::milliseconds stall{0};
  // Announces the whole body, sends this many bytes of it and drops the connection.
  std::optional<size_t> resetAfter;
  // Answers a ranged request with the whole body and this status, as a server that does
  // not know Range does. Otherwise a ranged request for a 200 gets its 206 or 416.
  bool ignoreRange = false;
};

// A hostile answer, written as raw bytes whatever the request: what no well-behaved
// server library would send (a malformed, endless or trickling answer). `head` goes
// first; then `repeat` again and again, `pause` before each, until the client leaves or
// the peer stops; with an empty `repeat` the connection closes after `head`.
struct RawReply {
  std::string head;
  std::string repeat;
  std::chrono::milliseconds pause{0};
};

// One request as the peer received it.
struct ReceivedRequest {
  std::string method;
  std::string target;  // path and query as sent, escapes untouched
  std::string path;
  httplib::Headers headers;
  std::string body;
  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

class HttpPeer {
 public:
  // Plain HTTP.
  HttpPeer();
  // HTTPS with the given certificates.
  explicit HttpPeer(const TestCertificates& certificates);
  ~HttpPeer();
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  httplib::Server& server() { return *server_; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/path" (or https, or another host name for connect-to tests).
  std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
  // Starts answering; call after the handlers are set.
  void Start();

  // Answers GET, POST and PUT of `path` with `reply`.
  void Serve(const std::string& path, PeerReply reply);
  // Answers any request for `path` with raw bytes, on a second port of plain HTTP that
  // Url() names for this path. Call before Start().
  void ServeRaw(const std::string& path, RawReply reply);
  // Keeps idle connections open `seconds` and serves up to `maxRequests` on each; by
  // default each connection serves one request and closes with its answer. Call before
  // Start().
  void SetKeepAlive(int seconds, size_t maxRequests);
  // Every request received so far, in order (also those no handler took). A request
  // refused before routing (a malformed one) is not counted until logged: pass how many
  // requests the test knows were sent to wait for them.
  std::vector<ReceivedRequest> Received(size_t atLeast = 0) const;

  // The raw routes' listener and connections.
  struct RawServer;

 private:
  std::unique_ptr<httplib::Server> server_;
  bool https_ = false;
  int port_ = 0;
  std::thread thread_;
  bool keepAliveSet_ = false;
  mutable std::mutex mutex_;
  mutable std::condition_variable logged_;
  size_t begun_ = 0;
  std::vector<ReceivedRequest> received_;
  std::map<std::string, RawReply> rawRoutes_;
  std::unique_ptr<RawServer> raw_;
};

}  // namespace kestrin::testing
