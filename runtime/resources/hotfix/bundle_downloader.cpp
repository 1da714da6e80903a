/*
 * Fetches one file into a temporary neighbour, moves it to its final name and reports the end
 * once. Start either completes at once or sends a request whose end arrives in OnRequestFinished;
 * both ways meet in InvokeDownloadCallback. Releasing is final: after Stop, Dispose or the
 * callback, Start does nothing and a new object is needed. Success means that the file is in
 * place, not that its content is right, which the caller has to check.
 */
#include "runtime/resources/hotfix/bundle_downloader.h"

#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "runtime/core/log/log.h"

namespace kestrin::runtime {
namespace {

namespace fs = std::filesystem;

// 0x40000 is 262144 bytes, or 256 KiB.
constexpr size_t kFragmentBytes = 0x40000;

}  // namespace

BundleDownloader::BundleDownloader(std::string url, std::string filePath, int64_t totalLength, Callback callback)
    : callback_(std::move(callback)), filePath_(std::move(filePath)), totalLength_(totalLength), url_(std::move(url)) {}

BundleDownloader::~BundleDownloader() { Dispose(); }

void BundleDownloader::Start() {
  if (released_ || request_) return;
  if (filePath_.empty()) {
    // The path helpers refused the name: nothing is written anywhere.
    Fail("Bundle下载路径无效: " + url_);
    return;
  }
  if (PrepareFile()) {
    InvokeDownloadCallback(fs::exists(filePath_));
    return;
  }
  engine::net::HttpRequest request{.url = url_, .keepAlive = true, .fragmentSize = kFragmentBytes, .lane = lane_};
  // With 1000 bytes on disk the header is "bytes=1000-", and the file below resumes from the same
  // offset, so the two must change together.
  if (downloadedLength_ > 0) request.headers.Add("Range", "bytes=" + std::to_string(downloadedLength_) + "-");
  engine::net::HttpBodyFile file{.path = tempPath_, .resumeFrom = static_cast<uint64_t>(downloadedLength_)};
  // Both handlers capture `this`, which is why Dispose, and through it the destructor, aborts a
  // running request.
  request_ = engine::Engine::Current().http().StartToFile(
      std::move(request), std::move(file), [this](engine::net::HttpResponse r) { OnRequestFinished(std::move(r)); },
      [this](uint64_t length) { downloadedLength_ = static_cast<int64_t>(length); });
}

bool BundleDownloader::PrepareFile() {
  fs::path final(filePath_);
  std::error_code ec;
  fs::create_directories(final.parent_path(), ec);
  // Kept in the same folder, so the later rename does not have to cross file systems.
  tempPath_ = (final.parent_path() / ("temp_" + final.filename().string())).generic_string();
  if (fs::exists(final, ec)) {
    CompleteDownload();
    return true;
  }
  uintmax_t length = fs::file_size(tempPath_, ec);
  // A missing temporary file reports an error and counts as 0 bytes.
  downloadedLength_ = ec ? 0 : static_cast<int64_t>(length);
  // With a total of 1000, a temporary file of 1000 bytes needs no request and one of 400 asks for
  // the rest. An unknown total skips this test.
  if (totalLength_ > 0 && downloadedLength_ >= totalLength_) {
    CompleteDownload();
    return true;
  }
  return false;
}

void BundleDownloader::OnRequestFinished(engine::net::HttpResponse response) {
  // Cleared first, so that the Dispose on the way to the callback does not abort a request that
  // has already ended.
  request_.reset();
  if (released_) return;
  using engine::net::HttpOutcome;
  bool ok = false;
  if (response.outcome == HttpOutcome::Finished) {
    downloadedLength_ = static_cast<int64_t>(response.bodyFileLength);
    // 416: the temporary file already holds everything there is; its digest decides.
    if ((response.status >= 200 && response.status < 300) || response.status == 416) {
      ok = CompleteDownload();
    } else {
      engine::EngineLog::Error("Request finished Successfully, but the server sent an error. Status Code: " +
                               std::to_string(response.status) + "-" + response.statusMessage +
                               " Message: " + response.body);
    }
  }
  InvokeDownloadCallback(ok);
}

bool BundleDownloader::CompleteDownload() {
  // Set before the move, so it says the transfer is over; the return value says whether the file
  // is there.
  finished_ = true;
  std::error_code ec;
  if (fs::exists(tempPath_, ec)) {
    fs::rename(tempPath_, filePath_, ec);
    if (ec) Log::Error("Bundle临时文件移动失败: " + tempPath_ + " " + ec.message());
  }
  return fs::exists(filePath_, ec);
}

void BundleDownloader::InvokeDownloadCallback(bool ok) {
  // Released first: the callback may destroy this downloader.
  Callback callback = std::move(callback_);
  // Copied because the callback may destroy this object, and the handler below still needs the
  // address for its log line.
  std::string url = url_;
  Dispose();
  if (!callback) return;
  try {
    callback(ok);
  } catch (const std::exception& e) {
    engine::EngineLog::Error("download file : " + url + " failed! " + e.what());
  }
}

void BundleDownloader::Fail(const std::string& why) {
  Log::Error(why);
  InvokeDownloadCallback(false);
}

void BundleDownloader::Stop() { Dispose(); }

void BundleDownloader::Dispose() {
  if (released_) return;
  // Raised before the abort, so that a completion arriving during or after it is ignored by
  // OnRequestFinished.
  released_ = true;
  if (request_) {
    engine::Engine::Current().http().Abort(*request_);
    request_.reset();
  }
  callback_ = nullptr;
}

}  // namespace kestrin::runtime
