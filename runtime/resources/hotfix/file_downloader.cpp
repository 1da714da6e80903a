/*
 * Reads a whole file from the disk or by an HTTP GET and hands the text back through the same kind
 * of task, so a caller awaits one type whatever the source. The `fromLocal` flag picks the path,
 * not the scheme of the address. Both entry points share these two readers, and bytes and text
 * differ in name only.
 */
#include "runtime/resources/hotfix/file_downloader.h"

#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "engine/net/http_client.h"

namespace kestrin::runtime {
namespace {

engine::Task<std::optional<std::string>> ReadLocal(const std::string& url) {
  constexpr std::string_view scheme = "file://";
  std::string path = url.starts_with(scheme) ? url.substr(scheme.size()) : url;
  engine::Promise<std::optional<std::string>> promise;
  promise.SetResult(engine::files::ReadFile(path));
  return promise.GetTask();
}

engine::Task<std::optional<std::string>> ReadRemote(const std::string& url, int timeout) {
  engine::Promise<std::optional<std::string>> promise;
  engine::net::HttpRequest request{.url = url, .timeoutSeconds = timeout <= 0 ? 60.0 : static_cast<double>(timeout)};
  engine::Engine::Current().http().Start(std::move(request), [promise](engine::net::HttpResponse response) mutable {
    // A request that finishes with status 404 still counts as a failure, so an error page is not
    // handed on as the file's text.
    bool ok = response.outcome == engine::net::HttpOutcome::Finished && response.status >= 200 && response.status < 300;
    promise.SetResult(ok ? std::optional<std::string>(std::move(response.body)) : std::nullopt);
  });
  return promise.GetTask();
}

}  // namespace

engine::Task<std::optional<std::string>> FileDownloader::DownloadTextAsync(std::string url, int timeout,
                                                                           bool fromLocal) {
  return fromLocal ? ReadLocal(url) : ReadRemote(url, timeout);
}

engine::Task<std::optional<std::string>> FileDownloader::DownloadBytesAsync(std::string url, int timeout,
                                                                            bool fromLocal) {
  return DownloadTextAsync(std::move(url), timeout, fromLocal);
}

}  // namespace kestrin::runtime
