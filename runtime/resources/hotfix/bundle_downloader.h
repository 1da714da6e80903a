#pragma once
// A resumable download of one file over HTTP or HTTPS. The body goes to "temp_<name>"
// beside the final path, written by the HTTP client's worker and resumed from its length
// with a range request; when the exchange succeeds the temporary file is renamed to the
// final name. Used by the hot-update driver and the bundle groups. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/net/http_client.h"

namespace kestrin::runtime {

class BundleDownloader {
 public:
  using Callback = std::function<void(bool ok)>;

  // `totalLength` is the expected size in bytes; 0 or less: unknown.
  BundleDownloader(std::string url, std::string filePath, int64_t totalLength, Callback callback);
  // Releases (Dispose): no callback runs afterwards.
  ~BundleDownloader();
  BundleDownloader(const BundleDownloader&) = delete;
  BundleDownloader& operator=(const BundleDownloader&) = delete;

  // Runs the transfer only after the earlier ones of the same lane have ended (a driver
  // fetching the next bundle while the last one is verified). Call before Start.
  void SetLane(std::string lane) { lane_ = std::move(lane); }

  // Completes at once, with the callback inside the call, when the final file exists or
  // the temporary file holds `totalLength` bytes; otherwise requests the rest of the
  // file. The callback gets true once the final file is in place, false when the
  // exchange failed, the server answered an error status, the file could not be moved,
  // or the path was refused (empty). A second Start while the request runs does nothing.
  void Start();
  // Aborts the request and releases; the temporary file stays for a later resume.
  void Stop();
  // Releases once: aborts the request, clears the callback.
  void Dispose();

  uint64_t TotalLength() const { return totalLength_ > 0 ? static_cast<uint64_t>(totalLength_) : 0; }
  // The bytes in the temporary file: its length at the start plus what has arrived.
  uint64_t DownloadedLength() const { return downloadedLength_ > 0 ? static_cast<uint64_t>(downloadedLength_) : 0; }
  bool Finished() const { return finished_; }
  const std::string& FilePath() const { return filePath_; }

 private:
  // Creates the folder and measures the temporary file; true when the download is
  // complete already (CompleteDownload ran).
  bool PrepareFile();
  void OnRequestFinished(engine::net::HttpResponse response);
  // Marks the download finished and moves the temporary file into place; false when no
  // final file is there afterwards.
  bool CompleteDownload();
  // Releases, then calls the callback once.
  void InvokeDownloadCallback(bool ok);
  void Fail(const std::string& why);

  Callback callback_;
  std::optional<engine::net::HttpClient::RequestId> request_;
  std::string filePath_, tempPath_;
  int64_t totalLength_ = 0;
  int64_t downloadedLength_ = 0;
  bool finished_ = false;
  bool released_ = false;
  std::string url_;
  std::string lane_;
};

}  // namespace kestrin::runtime
