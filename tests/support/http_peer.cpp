#include "tests/support/http_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace kestrin::testing {
namespace {

EVP_PKEY* MakeKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("cannot make a test key");
  return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!extension) throw std::runtime_error("cannot make a certificate extension");
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

X509* MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca, long serial) {
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer ? issuer : cert;
  if (ca) {
    AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
  } else {
    AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert, signer, NID_subject_alt_name, "DNS:localhost,DNS:kestrin.test,IP:127.0.0.1");
    AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
  }
  X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
  return cert;
}

}  // namespace

// A listener on 127.0.0.1 with a thread per connection. Every wait is a poll of at most
// 50 ms that looks at `stopping`, so the peer stops promptly whatever its clients do.
struct HttpPeer::RawServer {
  explicit RawServer(const std::map<std::string, RawReply>& routes) : routes(routes) {
    listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listenFd, 64) != 0 ||
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("the test peer cannot bind 127.0.0.1 for its raw routes");
    port = ntohs(address.sin_port);
    acceptor = std::thread([this] { AcceptLoop(); });
  }
  ~RawServer() {
    stopping = true;
    wake.notify_all();
    acceptor.join();
    for (std::thread& connection : connections) connection.join();
    ::close(listenFd);
  }

  bool WaitReady(int fd, short events) const {
    pollfd entry{fd, events, 0};
    while (!stopping) {
      int ready = ::poll(&entry, 1, 50);
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
    return false;
  }
  void AcceptLoop() {
    while (WaitReady(listenFd, POLLIN)) {
      int fd = ::accept(listenFd, nullptr, nullptr);
      if (fd < 0) continue;
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      connections.emplace_back([this, fd] {
        Serve(fd);
        ::close(fd);
      });
    }
  }
  // False once the client left or the peer stops.
  bool WriteAll(int fd, std::string_view bytes) const {
    while (!bytes.empty()) {
      ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent > 0) {
        bytes.remove_prefix(static_cast<size_t>(sent));
      } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        if (!WaitReady(fd, POLLOUT)) return false;
      } else {
        return false;
      }
    }
    return true;
  }
  void Serve(int fd) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      if (!WaitReady(fd, POLLIN)) return;
      char buffer[4096];
      ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<size_t>(got));
    }
    size_t start = request.find(' ') + 1;
    std::string target = request.substr(start, request.find(' ', start) - start);
    auto route = routes.find(target.substr(0, target.find('?')));
    if (route == routes.end()) {
      WriteAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    const RawReply& reply = route->second;
    if (!WriteAll(fd, reply.head)) return;
    while (!reply.repeat.empty()) {
      std::unique_lock lock(mutex);
      if (wake.wait_for(lock, reply.pause, [this] { return stopping.load(); })) return;
      lock.unlock();
      if (!WriteAll(fd, reply.repeat)) return;
    }
  }

  const std::map<std::string, RawReply>& routes;
  int listenFd = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::condition_variable wake;
  std::thread acceptor;
  std::vector<std::thread> connections;  // the acceptor's alone until it is joined
};

TestCertificates::TestCertificates() {
  caKey_ = MakeKey();
  caCert_ = MakeCertificate(caKey_, "Kestrin Test CA", nullptr, nullptr, true, 1);
  serverKey_ = MakeKey();
  serverCert_ = MakeCertificate(serverKey_, "localhost", caCert_, caKey_, false, 2);
  caFile_ = folder_.path() / "test-ca.pem";
  FILE* file = std::fopen(caFile_.c_str(), "wb");
  PEM_write_X509(file, caCert_);
  std::fclose(file);
}

TestCertificates::~TestCertificates() {
  X509_free(serverCert_);
  EVP_PKEY_free(serverKey_);
  X509_free(caCert_);
  EVP_PKEY_free(caKey_);
}

HttpPeer::HttpPeer() : server_(std::make_unique<httplib::Server>()) {}

HttpPeer::HttpPeer(const TestCertificates& certificates)
    : server_(std::make_unique<httplib::SSLServer>(certificates.serverCertificate(), certificates.serverKey())),
      https_(true) {}

void HttpPeer::Start() {
  // An idle kept-alive connection holds the peer's stop for the whole time-out, and the
  // engine's client outlives most peers: unless a test (a keep-alive benchmark, say) asks
  // for more, each connection carries one exchange and is closed with its answer
  // ("Connection: close"), so none is left idle. The time-out is only how long a fresh
  // connection may take to send its request: closing at once instead dropped requests on
  // a loaded machine, and ones the client sent on a connection the peer was closing.
  if (!keepAliveSet_) {
    server_->set_keep_alive_timeout(2);
    server_->set_keep_alive_max_count(1);
  }
  // Headers and body leave in separate writes; Nagle's algorithm would hold the second.
  server_->set_tcp_nodelay(true);
  // The logger runs once the answer is written, so a client can hold the answer before
  // the request is in the log: count requests as they come in, and let Received() wait.
  server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
    std::lock_guard lock(mutex_);
    ++begun_;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server_->set_logger([this](const httplib::Request& req, const httplib::Response&) {
    std::lock_guard lock(mutex_);
    received_.push_back({req.method, req.target, req.path, req.headers, req.body});
    logged_.notify_all();
  });
  if (!rawRoutes_.empty()) raw_ = std::make_unique<RawServer>(rawRoutes_);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test peer cannot bind 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpPeer::~HttpPeer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void HttpPeer::Serve(const std::string& path, PeerReply reply) {
  auto handler = [reply](const httplib::Request& req, httplib::Response& res) {
    if (reply.stall.count() > 0) std::this_thread::sleep_for(reply.stall);
    // The library cuts a ranged body itself, but sends 206 only when no status was set.
    if (reply.status != 200 || req.ranges.empty() || reply.ignoreRange) res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    if (reply.ignoreRange && !req.ranges.empty()) {
      // A body of unannounced length is never cut to a range.
      res.set_chunked_content_provider("application/octet-stream",
                                       [body = reply.body](size_t, httplib::DataSink& sink) {
                                         sink.write(body.data(), body.size());
                                         sink.done();
                                         return true;
                                       });
      return;
    }
    if (reply.resetAfter) {
      std::string body = reply.body;
      size_t cut = std::min(*reply.resetAfter, body.size());
      res.set_content_provider(body.size(), "application/octet-stream",
                               [body, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < cut) sink.write(body.data() + offset, cut - offset);
                                 return false;  // the peer drops the connection mid-body
                               });
      return;
    }
    if (!reply.body.empty()) res.set_content(reply.body, "application/octet-stream");
  };
  server_->Get(path, handler);
  server_->Post(path, handler);
  server_->Put(path, handler);
}

void HttpPeer::ServeRaw(const std::string& path, RawReply reply) { rawRoutes_[path] = std::move(reply); }

void HttpPeer::SetKeepAlive(int seconds, size_t maxRequests) {
  server_->set_keep_alive_timeout(seconds);
  server_->set_keep_alive_max_count(maxRequests);
  keepAliveSet_ = true;
}

std::vector<ReceivedRequest> HttpPeer::Received(size_t atLeast) const {
  std::unique_lock lock(mutex_);
  // Bounded: a request whose answer broke off may never reach the logger.
  logged_.wait_for(lock, std::chrono::seconds(2), [&] { return received_.size() >= std::max(begun_, atLeast); });
  return received_;
}

std::string HttpPeer::Url(const std::string& path, const std::string& host) const {
  if (raw_ && rawRoutes_.contains(path.substr(0, path.find('?'))))
    return "http://" + host + ":" + std::to_string(raw_->port) + path;
  return std::string(https_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
}

}  // namespace kestrin::testing
