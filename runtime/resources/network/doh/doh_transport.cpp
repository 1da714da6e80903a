#include "runtime/resources/network/doh/doh_transport.h"

#include <curl/curl.h>

#include <memory>

namespace kestrin::runtime {
namespace {

struct Transfer {
  DohExchange* exchange;
  const DohTransferOptions* options;
  const std::atomic<bool>* cancel;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t length = size * count;
  std::string& body = transfer->exchange->body;
  if (length > transfer->options->maxBodyBytes - body.size()) {
    transfer->tooLarge = true;
    return 0;
  }
  body.append(data, length);
  return length;
}

// Keeps the reason of the last status line ("HTTP/1.1 404 Not Found"): an interim 1xx
// answer comes before the final one.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    size_t code = line.find(' ');
    size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    std::string text = reason == std::string_view::npos ? "" : std::string(line.substr(reason + 1));
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    transfer->exchange->reason = std::move(text);
  }
  return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

DohExchange FetchDohReply(const std::string& url, const DohTransferOptions& options, const std::atomic<bool>& cancel) {
  static CurlGlobal global;
  DohExchange exchange;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  if (!easy) return {"The HTTP library could not start a transfer.", 0, "", ""};
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Accept: application/dns-json"), curl_slist_free_all);
  Transfer transfer{&exchange, &options, &cancel};
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caBundle.c_str());
  if (options.timeoutMilliseconds > 0)
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMilliseconds));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
  CURLcode code = curl_easy_perform(e);
  if (transfer.tooLarge)
    return {"The reply is larger than " + std::to_string(options.maxBodyBytes) + " bytes.", 0, "", ""};
  if (code != CURLE_OK) {
    std::string why = cancel.load()
                          ? std::string("The query was cancelled.")
                          : std::string(curl_easy_strerror(code)) + (*errorText ? std::string(": ") + errorText : "");
    return {why, 0, "", ""};
  }
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &exchange.status);
  return exchange;
}

}  // namespace kestrin::runtime
