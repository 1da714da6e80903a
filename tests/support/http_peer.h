#pragma once
// A real HTTP or HTTPS peer on 127.0.0.1 (an ephemeral port) for tests. Handlers decide
// per path what the peer does: answer, stall, reset mid-body, send damaged bodies or
// headers. HTTPS uses a certificate made at test time, signed by a test CA whose PEM
// file the client is pointed at.

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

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

 private:
  std::unique_ptr<httplib::Server> server_;
  bool https_ = false;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace kestrin::testing
