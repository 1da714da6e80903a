#pragma once
// An HTTP client over libcurl's multi interface. Transfers run on one worker thread;
// every callback runs on the main thread, in the order the worker produced them (a
// request's data pieces before its completion), and never inside the call that started
// the request. TLS certificates and host names are always verified. Handlers are
// destroyed on the main thread too, never on the worker: they may hold Lua handles.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/net/http_types.h"

namespace kestrin::engine {
class Engine;
}

namespace kestrin::engine::net {

class HttpClient {
 public:
  using RequestId = uint64_t;
  using DoneHandler = std::function<void(HttpResponse)>;
  using DataHandler = std::function<void(std::string_view piece)>;
  using ProgressHandler = std::function<void(uint64_t bodyFileLength)>;

  struct Options {
    std::string caBundle;  // a PEM file of trusted roots; empty: the system's
  };

  // Callbacks are posted to `engine`'s main-thread queue.
  HttpClient(Engine& engine, Options options);
  // Ends every transfer; no callback runs afterwards.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a transfer. `onData`, when set, receives the body in pieces of at most
  // request.fragmentSize bytes; `onDone` then receives the response.
  RequestId Start(HttpRequest request, DoneHandler onDone, DataHandler onData = {});
  // Starts a transfer whose successful (2xx) body the worker writes to `file`: a 206 from
  // file.resumeFrom on, any other 2xx over the whole file; nothing of the body passes
  // through the main thread. The body of an error answer is kept in response.body (its
  // first 64 KiB) and the file is not touched. `onProgress` receives the file's length as
  // it grows, at most once per pass of the main thread's queue; `onDone` then receives the
  // response with the final length. A file that cannot be written ends the exchange as
  // an Error, saying why. The file is closed before `onDone` runs, not flushed to disk.
  RequestId StartToFile(HttpRequest request, HttpBodyFile file, DoneHandler onDone, ProgressHandler onProgress = {});
  // Stops a transfer; after Abort returns, none of its callbacks runs. Main thread only.
  void Abort(RequestId id);

  void SetCaBundle(std::string path);
  const std::string& caBundle() const { return options_.caBundle; }

  // One transfer in flight; the worker's own record.
  struct Transfer;
  // The handlers of the requests in flight, by id.
  struct Handlers;

 private:
  void WorkerLoop();
  void Finish(Transfer& transfer, int curlCode);
  void PostData(RequestId id, std::string piece);
  void PostDone(RequestId id, HttpResponse response);
  void PostProgress(Transfer& transfer);
  RequestId Enqueue(std::unique_ptr<Transfer> transfer, DoneHandler onDone, DataHandler onData,
                    ProgressHandler onProgress);

  Engine& engine_;
  Options options_;
  void* multi_ = nullptr;
  std::shared_ptr<Handlers> handlers_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::vector<RequestId> aborts_;
  std::atomic<bool> stopping_{false};
  RequestId nextId_ = 1;
  std::thread worker_;
};

}  // namespace kestrin::engine::net
