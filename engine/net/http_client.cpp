#include "engine/net/http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/net/handler_table.h"

namespace kestrin::engine::net {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

const std::string* HttpHeaders::Find(std::string_view name) const {
  for (const auto& [key, value] : fields_)
    if (EqualsIgnoreCase(key, name)) return &value;
  return nullptr;
}

namespace {

struct HandlerEntry {
  HttpClient::DoneHandler onDone;
  HttpClient::DataHandler onData;
  HttpClient::ProgressHandler onProgress;
};

// The growing length of a body file, read by the main thread. `queued` keeps at most one
// report waiting in the main thread's queue, however fast the worker writes.
struct FileProgress {
  std::atomic<uint64_t> length{0};
  std::atomic<bool> queued{false};
  uint64_t posted = 0;  // worker only
};

}  // namespace

struct HttpClient::Handlers : HandlerTable<HandlerEntry> {};

struct HttpClient::Transfer {
  RequestId id = 0;
  HttpRequest request;
  bool streamed = false;    // a data handler takes the body
  bool tooLarge = false;    // the body passed request.maxBodyBytes
  bool overBudget = false;  // the body passed what the request's budget had left
  size_t headerBytes = 0;   // of every header block so far, trailers included
  bool headersTooLarge = false;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* resolve = nullptr;
  HttpResponse response;
  std::string pending;  // body bytes not yet handed to onData
  HttpClient* client = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // StartToFile only.
  std::optional<HttpBodyFile> bodyFile;
  int fd = -1;
  bool fileDecided = false;  // the answer's status has decided where its body goes
  bool toFile = false;       // this answer's body goes to the file
  uint64_t fileLength = 0;
  std::string fileError;
  std::shared_ptr<FileProgress> progress;

  ~Transfer() {
    if (fd >= 0) ::close(fd);
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    curl_slist_free_all(resolve);
  }
};

namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// The first 64 KiB of an error answer are enough to say what went wrong.
constexpr size_t kErrorBodyBytes = 64 * 1024;

bool IsSuccess(long status) { return status >= 200 && status < 300; }

// Opens the body file once the answer's status is known: a 206 continues the file at the
// offset asked for, any other success starts it over (a server that ignores Range sends
// the whole body). False, with fileError set, when the file cannot be prepared.
bool DecideBodyFile(HttpClient::Transfer& t) {
  t.fileDecided = true;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (!IsSuccess(status)) return true;
  const HttpBodyFile& file = *t.bodyFile;
  auto fail = [&](const std::string& what) {
    t.fileError = what + " " + file.path.string() + ": " + std::strerror(errno);
    return false;
  };
  t.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (t.fd < 0) return fail("cannot open");
  uint64_t offset = status == 206 ? file.resumeFrom : 0;
  struct stat info {};
  if (::fstat(t.fd, &info) != 0) return fail("cannot read the length of");
  if (static_cast<uint64_t>(info.st_size) < offset) {
    // The bytes before the range are gone: continuing would leave a hole in the file.
    t.fileError = "the body file " + file.path.string() + " is shorter than the range asked for";
    return false;
  }
  if (::ftruncate(t.fd, static_cast<off_t>(offset)) != 0) return fail("cannot cut");
  if (::lseek(t.fd, static_cast<off_t>(offset), SEEK_SET) < 0) return fail("cannot seek in");
  t.fileLength = offset;
  t.progress->length = offset;
  t.toFile = true;
  return true;
}

size_t WriteToBodyFile(HttpClient::Transfer& t, const char* data, size_t bytes) {
  if (!t.fileDecided && !DecideBodyFile(t)) return 0;
  if (!t.toFile) {
    size_t room = kErrorBodyBytes - std::min(kErrorBodyBytes, t.response.body.size());
    t.response.body.append(data, std::min(room, bytes));
    return bytes;
  }
  for (size_t done = 0; done < bytes;) {
    ssize_t written = ::write(t.fd, data + done, bytes - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      t.fileError = "cannot write " + t.bodyFile->path.string() + ": " + std::strerror(errno);
      return 0;
    }
    done += static_cast<size_t>(written);
  }
  t.fileLength += bytes;
  t.progress->length = t.fileLength;
  return bytes;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpClient::Transfer*>(user);
  size_t bytes = size * count;
  if (transfer->bodyFile) return WriteToBodyFile(*transfer, data, bytes);
  if (!transfer->streamed) {
    // The body never exceeds the cap, so the subtraction cannot wrap.
    if (bytes > transfer->request.maxBodyBytes - transfer->response.body.size()) {
      transfer->tooLarge = true;
      return 0;  // anything but `bytes` ends the transfer
    }
    // An announced length is taken at its word for the first piece (within the cap), so
    // the body is not copied as it grows.
    if (transfer->response.body.empty()) {
      curl_off_t length = -1;
      curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (length > 0 && static_cast<uint64_t>(length) <= transfer->request.maxBodyBytes)
        transfer->response.body.reserve(static_cast<size_t>(length));
    }
    if (transfer->response.bodyLease && !transfer->response.bodyLease->Grow(bytes)) {
      transfer->overBudget = true;
      return 0;
    }
    transfer->response.body.append(data, bytes);
    return bytes;
  }
  transfer->pending.append(data, bytes);
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpClient::Transfer*>(user);
  size_t bytes = size * count;
  // libcurl bounds a header block but not the trailers of a chunked body, which arrive
  // here as well: one bound for all of them.
  if (bytes > transfer->request.maxHeaderBytes - transfer->headerBytes) {
    transfer->headersTooLarge = true;
    return 0;  // anything but `bytes` ends the transfer
  }
  transfer->headerBytes += bytes;
  std::string_view line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new status line (after a 100 Continue, say): the headers start over.
    transfer->response.headers.Clear();
    size_t first = line.find(' ');
    size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    transfer->response.statusMessage =
        second == std::string_view::npos ? std::string() : std::string(line.substr(second + 1));
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    // The whitespace around a field value is not part of it.
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    transfer->response.headers.Add(std::string(line.substr(0, colon)), std::string(value));
  }
  return bytes;
}

// libcurl takes 0 as "no limit", and a request always has one: what is not a positive
// finite number of seconds takes the fallback; the rest is clamped to what a long holds
// everywhere (some 24 days) and to at least a millisecond.
long Milliseconds(double seconds, long fallback) {
  if (!std::isfinite(seconds) || seconds <= 0) return fallback;
  double ms = seconds * 1000;
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  return ms >= kMax ? static_cast<long>(kMax) : std::max(1L, static_cast<long>(ms));
}

}  // namespace

HttpClient::HttpClient(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), handlers_(std::make_shared<Handlers>()) {
  static CurlGlobal global;
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { WorkerLoop(); });
}

HttpClient::~HttpClient() {
  stopping_ = true;
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  // Completions still queued find nothing now. The handlers go here, on the main thread,
  // and outside the lock: one may abort its own request as it goes.
  handlers_->TakeAll().clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::SetCaBundle(std::string path) {
  std::lock_guard lock(mutex_);
  options_.caBundle = std::move(path);
}

HttpClient::RequestId HttpClient::Start(HttpRequest request, DoneHandler onDone, DataHandler onData) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->streamed = static_cast<bool>(onData);
  return Enqueue(std::move(transfer), std::move(onDone), std::move(onData), {});
}

HttpClient::RequestId HttpClient::StartToFile(HttpRequest request, HttpBodyFile file, DoneHandler onDone,
                                              ProgressHandler onProgress) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->bodyFile = std::move(file);
  transfer->progress = std::make_shared<FileProgress>();
  return Enqueue(std::move(transfer), std::move(onDone), {}, std::move(onProgress));
}

HttpClient::RequestId HttpClient::Enqueue(std::unique_ptr<Transfer> transfer, DoneHandler onDone, DataHandler onData,
                                          ProgressHandler onProgress) {
  transfer->client = this;
  if (!transfer->streamed && !transfer->bodyFile && transfer->request.bodyBudget)
    transfer->response.bodyLease = transfer->request.bodyBudget->NewLease();
  auto entry =
      std::make_shared<HandlerEntry>(HandlerEntry{std::move(onDone), std::move(onData), std::move(onProgress)});
  std::lock_guard lock(mutex_);
  RequestId id = nextId_++;
  transfer->id = id;
  handlers_->Add(id, std::move(entry));
  incoming_.push_back(std::move(transfer));
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return id;
}

void HttpClient::Abort(RequestId id) {
  // Gone from the table, the request's queued pieces and completion find nothing; its
  // handlers are destroyed here, on the main thread, when `entry` goes.
  std::shared_ptr<HandlerEntry> entry = handlers_->Take(id);
  if (!entry) return;  // finished, aborted already, or never started
  {
    std::lock_guard lock(mutex_);
    aborts_.push_back(id);
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::PostData(RequestId id, std::string piece) {
  engine_.Post([handlers = handlers_, id, piece = std::move(piece)] {
    std::shared_ptr<HandlerEntry> entry = handlers->Find(id);
    if (entry && entry->onData) entry->onData(piece);
  });
}

void HttpClient::PostProgress(Transfer& t) {
  uint64_t length = t.progress->length;
  if (length == t.progress->posted || t.progress->queued.exchange(true)) return;
  t.progress->posted = length;
  engine_.Post([handlers = handlers_, id = t.id, progress = t.progress] {
    progress->queued = false;
    std::shared_ptr<HandlerEntry> entry = handlers->Find(id);
    if (entry && entry->onProgress) entry->onProgress(progress->length);
  });
}

void HttpClient::PostDone(RequestId id, HttpResponse response) {
  // The request leaves the table here, on the main thread, not when the worker posts
  // this: an Abort until then still keeps its handler from running.
  engine_.Post([handlers = handlers_, id, response = std::move(response)]() mutable {
    std::shared_ptr<HandlerEntry> entry = handlers->Take(id);
    if (entry && entry->onDone) entry->onDone(std::move(response));
  });
}

namespace {

// Makes the libcurl handle of a transfer from its request.
void Prepare(HttpClient::Transfer& t, const std::string& caBundle) {
  const HttpRequest& r = t.request;
  t.easy = curl_easy_init();
  curl_easy_setopt(t.easy, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(t.easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!caBundle.empty()) curl_easy_setopt(t.easy, CURLOPT_CAINFO, caBundle.c_str());
  curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, Milliseconds(r.timeoutSeconds, 60'000));
  curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.connectTimeoutSeconds, 20'000));
  // libcurl stops at once when the announced length is over the cap; OnBody catches the rest.
  if (!t.streamed && !t.bodyFile && r.maxBodyBytes > 0)
    curl_easy_setopt(t.easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<uint64_t>(r.maxBodyBytes, INT64_MAX)));
  curl_easy_setopt(t.easy, CURLOPT_FORBID_REUSE, r.keepAlive ? 0L : 1L);
  curl_easy_setopt(t.easy, CURLOPT_TCP_KEEPALIVE, r.keepAlive ? 1L : 0L);
  if (r.method == "GET") {
    curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
  } else if (r.method == "POST") {
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, r.body.data());
  } else {
    curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (!r.body.empty()) {
      curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, r.body.data());
    }
  }
  // libcurl would add "Expect: 100-continue" to larger bodies; servers of the game need none.
  t.headers = curl_slist_append(t.headers, "Expect:");
  for (const auto& [name, value] : r.headers.Fields())
    t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
  curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
  for (const std::string& entry : r.resolve) t.resolve = curl_slist_append(t.resolve, entry.c_str());
  if (t.resolve) curl_easy_setopt(t.easy, CURLOPT_RESOLVE, t.resolve);
}

}  // namespace

void HttpClient::WorkerLoop() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> active;
  // Transfers waiting for the one before them on their lane, and the lanes in use.
  std::unordered_map<std::string, std::deque<std::unique_ptr<Transfer>>> waiting;
  std::unordered_set<std::string> busyLanes;
  std::string caBundle;
  auto launch = [&](std::unique_ptr<Transfer> transfer) {
    Prepare(*transfer, caBundle);
    curl_multi_add_handle(multi, transfer->easy);
    RequestId id = transfer->id;
    active.emplace(id, std::move(transfer));
  };
  // A transfer has left its lane: the next one on it starts.
  auto release = [&](const std::string& lane) {
    if (lane.empty()) return;
    auto it = waiting.find(lane);
    if (it == waiting.end() || it->second.empty()) {
      busyLanes.erase(lane);
      if (it != waiting.end()) waiting.erase(it);
      return;
    }
    std::unique_ptr<Transfer> next = std::move(it->second.front());
    it->second.pop_front();
    launch(std::move(next));
  };
  while (!stopping_) {
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<RequestId> aborts;
    {
      std::lock_guard lock(mutex_);
      incoming.swap(incoming_);
      aborts.swap(aborts_);
      caBundle = options_.caBundle;
    }
    for (RequestId id : aborts) {
      std::erase_if(incoming, [id](const auto& t) { return t->id == id; });
      for (auto& [lane, queue] : waiting) std::erase_if(queue, [id](const auto& t) { return t->id == id; });
      auto it = active.find(id);
      if (it != active.end()) {
        std::string lane = it->second->request.lane;
        curl_multi_remove_handle(multi, it->second->easy);
        active.erase(it);
        release(lane);
      }
    }
    for (auto& transfer : incoming) {
      const std::string& lane = transfer->request.lane;
      if (lane.empty()) {
        launch(std::move(transfer));
      } else if (busyLanes.insert(lane).second) {
        launch(std::move(transfer));
      } else {
        waiting[lane].push_back(std::move(transfer));
      }
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    // Hand over full pieces as they arrive, so a large download never sits in memory whole.
    for (auto& [id, transfer] : active) {
      Transfer& t = *transfer;
      if (t.progress) PostProgress(t);
      while (t.streamed && t.pending.size() >= t.request.fragmentSize && t.request.fragmentSize > 0) {
        std::string piece = t.pending.substr(0, t.request.fragmentSize);
        t.pending.erase(0, t.request.fragmentSize);
        PostData(t.id, std::move(piece));
      }
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      int code = message->data.result;
      curl_multi_remove_handle(multi, message->easy_handle);
      Finish(*t, code);
      std::string lane = t->request.lane;
      active.erase(t->id);
      release(lane);
    }
    // A handle added above (a lane's next) sets libcurl's timer, which ends the poll early.
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  for (auto& [id, transfer] : active) curl_multi_remove_handle(multi, transfer->easy);
}

void HttpClient::Finish(Transfer& t, int curlCode) {
  HttpResponse& response = t.response;
  if (t.bodyFile) {
    // A success with an empty body still starts the file over.
    if (curlCode == CURLE_OK && !t.fileDecided) DecideBodyFile(t);
    if (t.fd >= 0 && ::close(t.fd) != 0 && t.fileError.empty())
      t.fileError = "cannot close " + t.bodyFile->path.string() + ": " + std::strerror(errno);
    t.fd = -1;
    response.bodyFileLength = t.fileLength;
    t.progress->length = t.fileLength;
  }
  if (!t.fileError.empty()) {
    response.outcome = HttpOutcome::Error;
    response.error = t.fileError;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
  } else if (t.headersTooLarge) {
    response = {};
    response.error = "the response headers are larger than " + std::to_string(t.request.maxHeaderBytes) + " bytes";
  } else if (t.overBudget) {
    response = {};
    response.error =
        "the response bodies held in memory would pass " + std::to_string(t.request.bodyBudget->limit()) + " bytes";
  } else if (t.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
    response.outcome = HttpOutcome::Error;
    response.error = "the response body is larger than " + std::to_string(t.request.maxBodyBytes) + " bytes";
    response.body.clear();
    response.body.shrink_to_fit();
    response.bodyLease.reset();
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
  } else if (curlCode == CURLE_OK) {
    response.outcome = HttpOutcome::Finished;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
  } else if (curlCode == CURLE_OPERATION_TIMEDOUT) {
    double connectTime = 0;
    curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME, &connectTime);
    response.outcome = connectTime > 0 ? HttpOutcome::TimedOut : HttpOutcome::ConnectionTimedOut;
    response.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  } else {
    response.outcome = HttpOutcome::Error;
    response.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
  }
  if (t.streamed && !t.pending.empty()) {
    std::string piece = std::move(t.pending);
    size_t step = t.request.fragmentSize ? t.request.fragmentSize : piece.size();
    for (size_t at = 0; at < piece.size(); at += step) PostData(t.id, piece.substr(at, step));
  }
  PostDone(t.id, std::move(response));
}

}  // namespace kestrin::engine::net
