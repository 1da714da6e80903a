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
