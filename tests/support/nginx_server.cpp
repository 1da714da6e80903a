#include "tests/support/nginx_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace kestrin::testing {
namespace {

std::string NginxBinary() {
  for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx"})
    if (std::filesystem::exists(path)) return path;
  return "";
}

// A port the system hands out as free now; nginx binds it a moment later.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

NginxServer::NginxServer(std::filesystem::path root, size_t limitRate) : root_(std::move(root)) {
  installed_ = !NginxBinary().empty();
  // The free port may be taken before nginx binds it: another one is tried then.
  for (int attempt = 0; installed_ && !running_ && attempt < 3; ++attempt) {
    port_ = FreePort();
    std::string work = work_.path().string();
    WriteFile(work_.path() / "nginx.conf",
              "worker_processes 1; daemon on; pid " + work + "/nginx.pid; error_log " + work + "/error.log;\n" +
                  "events { worker_connections 64; }\n" +
                  "http { access_log off; sendfile on; keepalive_requests 10000;\n" + "  client_body_temp_path " +
                  work + "; proxy_temp_path " + work + "; fastcgi_temp_path " + work + "; uwsgi_temp_path " + work +
                  "; scgi_temp_path " + work + ";\n" + "  server { listen 127.0.0.1:" + std::to_string(port_) +
                  "; root " + root_.string() + ";" +
                  (limitRate ? " limit_rate " + std::to_string(limitRate) + ";" : std::string()) + " } }\n");
    if (std::system((Command() + " 2>/dev/null").c_str()) != 0) continue;
    for (int i = 0; i < 500 && !running_; ++i) {
      running_ = Accepts(port_);
      if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

NginxServer::~NginxServer() {
  if (!std::filesystem::exists(work_.path() / "nginx.pid")) return;
  if (std::system((Command() + " -s stop 2>/dev/null").c_str()) != 0) return;
  // The master removes its pid file as it ends; the folder goes after that.
  for (int i = 0; i < 500 && std::filesystem::exists(work_.path() / "nginx.pid"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string NginxServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string NginxServer::Command() const {
  return NginxBinary() + " -c " + (work_.path() / "nginx.conf").string() + " -p " + work_.path().string();
}

}  // namespace kestrin::testing
