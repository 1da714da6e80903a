#pragma once
// A real nginx (Debian's package) serving a folder on 127.0.0.1 at a free port, with its
// configuration, pid and logs in a temporary folder; stopped when the object goes. For
// end-to-end runs of the resource update and for the download benchmark.

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace kestrin::testing {

class NginxServer {
 public:
  // Starts serving `root`; running() says whether it came up. A `limitRate` (bytes per
  // second and connection, 0: none) keeps a transfer going long enough to be cut.
  explicit NginxServer(std::filesystem::path root, size_t limitRate = 0);
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  // Whether Debian's nginx is on the machine at all.
  bool installed() const { return installed_; }
  bool running() const { return running_; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/path".
  std::string Url(const std::string& path) const;

 private:
  std::string Command() const;

  TempFolder work_;
  std::filesystem::path root_;
  int port_ = 0;
  bool installed_ = false;
  bool running_ = false;
};

}  // namespace kestrin::testing
